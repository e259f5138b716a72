# The import of script archives from a memory card checks their SHA-256 with libcrypto.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
target_link_libraries(t52_common INTERFACE OpenSSL::Crypto)
