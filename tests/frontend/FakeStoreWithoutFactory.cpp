// Stands in for LandexStore.so without its factory: loads fine, lacks XMLDataBaseFactory.
extern "C" __attribute__((visibility("default"))) int LandexStoreWithoutFactory()
{
    return 0;
}
