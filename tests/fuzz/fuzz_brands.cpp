// The brand collection: any bytes give at least one brand, so the rotation always has one to hand out.
#include "paint/BrandData.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const BrandDataCollection brands = BrandDataCollection::Parse(
        std::string(reinterpret_cast<const char*>(data), size), "paint_brand/brandCollection.json");
    if (brands.data.empty())
        std::abort();
    return 0;
}
