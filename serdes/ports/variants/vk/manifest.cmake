# libserdes_VK: the common body and the variant's own sources.
serdes_variant(VK SOURCES variant.cpp)
