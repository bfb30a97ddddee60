#pragma once
// The basic reference-counted interface and the smart pointer that holds references to it.

#include <cstdint>
#include <cstring>
#include <utility>

namespace platform {

struct Guid
{
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];

    friend bool operator==(const Guid& a, const Guid& b) { return std::memcmp(&a, &b, sizeof(Guid)) == 0; }
};

using HResult = int32_t;
constexpr HResult S_OK = 0;
constexpr HResult E_NOINTERFACE = static_cast<HResult>(0x80004002u);

inline constexpr Guid IID_IInterface = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The first three virtual functions of every interface that crosses the module boundary.
class IInterface
{
public:
    virtual HResult QueryInterface(const Guid& iid, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IInterface() = default;
};

// Holds one reference: copying adds one, destruction releases it.
template <class T> class InterfacePtr
{
public:
    InterfacePtr() = default;
    InterfacePtr(std::nullptr_t) {}
    explicit InterfacePtr(T* p, bool addRef = true) : p_(p)
    {
        if (p_ && addRef)
            p_->AddRef();
    }
    InterfacePtr(const InterfacePtr& other) : InterfacePtr(other.p_) {}
    InterfacePtr(InterfacePtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    InterfacePtr& operator=(InterfacePtr other) noexcept
    {
        std::swap(p_, other.p_);
        return *this;
    }
    ~InterfacePtr() { Reset(); }

    void Reset()
    {
        if (auto* p = std::exchange(p_, nullptr))
            p->Release();
    }
    // The out-argument form: releases what was held and lets the callee store a new reference.
    T** Put()
    {
        Reset();
        return &p_;
    }

    T* Get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// The object's interface T under iid; empty when the object does not hand it out.
template <class T> InterfacePtr<T> QueryInterfaceOf(IInterface& object, const Guid& iid)
{
    InterfacePtr<T> result;
    if (object.QueryInterface(iid, reinterpret_cast<void**>(result.Put())) != S_OK)
        result.Reset();
    return result;
}

} // namespace platform
