// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two bridges between a database image and the working model.

#include <cstdint>
#include <span>
#include <vector>

#include "core/Database.h"
#include "core/ImageFormat.h"

namespace korvel {

using ImageBytes = std::span<std::uint8_t, image::kImageSize>;
using ConstImageBytes = std::span<const std::uint8_t, image::kImageSize>;

// Address written for a service whose tuning record is unknown; no record ever has it.
inline constexpr std::uint32_t kUnmatchedTpAddress = 0xFFFFFFFF;

// CRC-16/ARC (reflected 0xA001, initial 0, no final XOR).
std::uint16_t Crc16(std::span<const std::uint8_t> data);

// 0xA0000 bytes of 0xFF followed by 0x10000 bytes of 0x00.
void FillEmptyImage(ImageBytes image);
std::vector<std::uint8_t> MakeEmptyImage();

// Replaces the whole model with the database held in the image. Never reads or
// indexes outside the image or the model, whatever its bytes: out-of-range counts
// become 0, satellites are taken from the slots marked in use, indexes naming
// nothing are dropped and services whose tuning record is unknown get kNoServiceTp.
void Decode(ConstImageBytes image, Database& db);

// Builds a complete image from the model. Like the receiver's own editor it
// writes each referenced tuning record's satIndex as recomputed from its satellite
// and out-of-range counts as 0; the model itself is left as it is.
void Encode(const Database& db, ImageBytes image);

// The model as a fresh image: what every path that sends the database out uses.
std::vector<std::uint8_t> EncodeImage(const Database& db);

}  // namespace korvel
