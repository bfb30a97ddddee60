#!/bin/sh
# Makes the signature fixtures beside this script: throw-away GOST R 34.10-2012 and RSA certificate
# authorities and signers, and detached CMS signatures of one sample document made with them. Only the
# CA certificates and the signatures are kept; every private key is deleted at the end.
# Needs the openssl command and Debian's libengine-gost-openssl. Run it again to renew the fixtures.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
document="$here/../samples/kpt_v10_Niakr1s-21-02-010103.xml"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
gost="-engine gost"

# A minimal CA of our own for fixed validity dates; the system's OpenSSL configuration is not used.
cat > ca.cnf <<'CNF'
[ca]
default_ca = fixture
[fixture]
database = index.txt
new_certs_dir = .
serial = serial
policy = anything
unique_subject = no
copy_extensions = none
x509_extensions = signer
[anything]
organizationName = optional
commonName = supplied
surname = optional
givenName = optional
[signer]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, nonRepudiation
[req]
distinguished_name = dn
[dn]
[root]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
CNF
: > index.txt
echo 1000 > serial

quiet() { "$@" 2>/dev/null || { "$@"; exit 1; }; }

# root NAME ALGORITHM DIGEST SUBJECT [OPTIONS...]
root() {
    name=$1 algorithm=$2 digest=$3 subject=$4
    shift 4
    quiet openssl genpkey $ENGINE -algorithm "$algorithm" "$@" -out "$name.key"
    quiet openssl req $ENGINE -utf8 -config ca.cnf -new -key "$name.key" -subj "$subject" -"$digest" -out "$name.csr"
    quiet openssl ca $ENGINE -utf8 -batch -config ca.cnf -selfsign -keyfile "$name.key" -in "$name.csr" -out "$name.pem" \
        -md "$digest" -extensions root -startdate 20200101000000Z -enddate 20491231000000Z -notext
}

# signer NAME CA ALGORITHM DIGEST SUBJECT START END [OPTIONS...]; the CA signs with CA_DIGEST.
signer() {
    name=$1 ca=$2 algorithm=$3 digest=$4 subject=$5 start=$6 end=$7
    shift 7
    quiet openssl genpkey $ENGINE -algorithm "$algorithm" "$@" -out "$name.key"
    quiet openssl req $ENGINE -utf8 -config ca.cnf -new -key "$name.key" -subj "$subject" -"$digest" -out "$name.csr"
    quiet openssl ca $ENGINE -utf8 -batch -config ca.cnf -cert "$ca.pem" -keyfile "$ca.key" -in "$name.csr" \
        -out "$name.pem" -md "$CA_DIGEST" -startdate "$start" -enddate "$end" -notext
}

# sign NAME SIGNER DIGEST [OPTIONS...]: a detached signature in DER, over the document's bytes as they are.
sign() {
    name=$1 key=$2 digest=$3
    shift 3
    quiet openssl cms $ENGINE -sign -binary -in "$document" -signer "$key.pem" -inkey "$key.key" -md "$digest" \
        -outform DER -out "$here/$name.der" "$@"
}

registrar="/O=Тестовый регистратор/SN=Иванов/GN=Иван Иванович/CN=Иванов Иван Иванович"

ENGINE=$gost CA_DIGEST=md_gost12_256
root gost-ca gost2012_256 md_gost12_256 "/O=Тестовый УЦ/CN=Тестовый корневой УЦ ГОСТ" -pkeyopt paramset:A
signer gost256 gost-ca gost2012_256 md_gost12_256 "$registrar" 20200101000000Z 20491231000000Z -pkeyopt paramset:A
signer gost512 gost-ca gost2012_512 md_gost12_512 "$registrar" 20200101000000Z 20491231000000Z -pkeyopt paramset:A
signer expired gost-ca gost2012_256 md_gost12_256 "$registrar" 20200101000000Z 20210101000000Z -pkeyopt paramset:A
signer future gost-ca gost2012_256 md_gost12_256 "$registrar" 20480101000000Z 20491231000000Z -pkeyopt paramset:A
sign gost256 gost256 md_gost12_256
sign gost512 gost512 md_gost12_512
sign gost-expired expired md_gost12_256
sign gost-not-yet-valid future md_gost12_256

ENGINE="" CA_DIGEST=sha256
root rsa-ca RSA sha256 "/O=Test RSA CA/CN=Test RSA Root" -pkeyopt rsa_keygen_bits:2048
signer rsa rsa-ca RSA sha256 "/O=Registrar/SN=Petrov/GN=Petr/CN=Petrov Petr" 20200101000000Z 20491231000000Z \
    -pkeyopt rsa_keygen_bits:2048
signer ecdsa rsa-ca EC sha256 "/O=Registrar/CN=Registrar ECDSA" 20200101000000Z 20491231000000Z \
    -pkeyopt ec_paramgen_curve:P-256
sign rsa rsa sha256
sign rsa-no-attributes rsa sha256 -noattr
sign ecdsa ecdsa sha256
# Without signed attributes there is no signing time: these signers must be checked at the current time.
signer ecdsa-expired rsa-ca EC sha256 "/O=Registrar/CN=Registrar expired" 20200101000000Z 20210101000000Z \
    -pkeyopt ec_paramgen_curve:P-256
signer ecdsa-future rsa-ca EC sha256 "/O=Registrar/CN=Registrar future" 20480101000000Z 20491231000000Z \
    -pkeyopt ec_paramgen_curve:P-256
sign expired-no-attributes ecdsa-expired sha256 -noattr
sign not-yet-valid-no-attributes ecdsa-future sha256 -noattr
# A subject carrying a line break, ESC and BEL, as a forged certificate may.
signer control-characters rsa-ca EC sha256 "$(printf '/O=Line one\nLine two/CN=Bell\007 Esc\033[2J end')" \
    20200101000000Z 20491231000000Z -pkeyopt ec_paramgen_curve:P-256
sign control-characters control-characters sha256

# Hostile but well-formed: a signature carrying more certificates than any real one, and a CMS that
# is no SignedData.
i=0
while [ $i -lt 70 ]; do
    quiet openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout extra.key \
        -subj "/CN=Extra $i" -days 1 -out extra.pem
    cat extra.pem >> extra-bundle.pem
    i=$((i + 1))
done
sign many-certificates rsa sha256 -certfile extra-bundle.pem
echo "not a signature" > small.txt
quiet openssl cms -digest_create -binary -in small.txt -outform DER -out "$here/digested-data.der"

cp gost-ca.pem rsa-ca.pem "$here/"
cd "$here"
# The same GOST signature as PEM, as base64 with line breaks, and as base64 on one line.
openssl cms -cmsout -inform DER -in gost256.der -outform PEM -out gost256.pem
openssl base64 -in gost256.der -out gost256.b64
openssl base64 -A -in gost256.der -out gost256-one-line.b64
# A root in DER, as registries publish theirs.
openssl x509 -in rsa-ca.pem -outform DER -out rsa-ca.cer
