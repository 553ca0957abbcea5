#pragma once

#include <cstddef>
#include <cstdint>

// NVAPI's published types, as the simulated library reads and fills them.

// A physical GPU handle: opaque and pointer-sized.
struct NvapiPhysicalGpu;
using NvapiGpuHandle = NvapiPhysicalGpu*;

// NvAPI_EnumPhysicalGPUs fills at most this many handles.
constexpr std::size_t nvapiMaxPhysicalGpus = 64;

// NV_I2C_INFO_V2 with natural alignment.
struct NvapiI2cInfo {
    std::uint32_t version;
    std::uint32_t displayMask;
    std::uint8_t bIsDDCPort;
    std::uint8_t i2cDevAddress;
    std::uint8_t* pbI2cRegAddress;
    std::uint32_t regAddrSize;
    std::uint8_t* pbData;
    std::uint32_t cbSize;
    std::uint32_t i2cSpeed;
    std::uint32_t i2cSpeedKhz;
};
static_assert(sizeof(NvapiI2cInfo) == (sizeof(void*) == 8 ? 56 : 36));
static_assert(offsetof(NvapiI2cInfo, pbI2cRegAddress) == (sizeof(void*) == 8 ? 16 : 12));
static_assert(offsetof(NvapiI2cInfo, pbData) == (sizeof(void*) == 8 ? 32 : 20));
static_assert(offsetof(NvapiI2cInfo, i2cSpeedKhz) == (sizeof(void*) == 8 ? 48 : 32));

// NVAPI's version word: the structure's size and its version number.
constexpr std::uint32_t nvapiI2cInfoVersion = sizeof(NvapiI2cInfo) | (2u << 16);
