/*
 * Turns a hand-over record into bytes and back. encode_hand_over writes the header of data word
 * and byte count, then the text's code units low byte first. HandOverDecoder gathers a
 * connection's bytes in one buffer: first the eight header bytes, then, after clearing the buffer,
 * exactly the announced number of text bytes. peer_allowed decides by user id alone.
 */
#include "platform/single_instance.h"

#include <algorithm>

namespace platform {

namespace {

void put_u32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

uint32_t get_u32(const uint8_t* in) {
  return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

}  // namespace

std::vector<uint8_t> encode_hand_over(const HandOverRecord& record) {
  std::vector<uint8_t> out;
  out.reserve(kHandOverHeaderBytes + record.text.size() * 2);
  put_u32(out, record.data);
  put_u32(out, uint32_t(record.text.size() * 2));
  for (char16_t c : record.text) {
    out.push_back(uint8_t(c));
    out.push_back(uint8_t(c >> 8));
  }
  return out;
}

bool decode_hand_over_header(std::span<const uint8_t, kHandOverHeaderBytes> header, uint32_t& data,
                             uint32_t& byte_count) {
  data = get_u32(header.data());
  byte_count = get_u32(header.data() + 4);
  // 65534 is accepted and 65535 refused; the data word is read either way.
  return byte_count <= kMaxHandOverBytes;
}

std::u16string decode_hand_over_text(std::span<const uint8_t> bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return text;
}

size_t HandOverDecoder::wanted() const {
  if (state_ != State::more) return 0;
  // Example: after three header bytes have arrived, five more are wanted.
  if (!header_read_) return kHandOverHeaderBytes - bytes_.size();
  return byte_count_ - bytes_.size();
}

HandOverDecoder::State HandOverDecoder::add(std::span<const uint8_t> bytes) {
  // The second condition lets a header announcing 0 bytes complete with no further input: after
  // the header the loop takes nothing and reaches the text branch.
  while (state_ == State::more && (!bytes.empty() || (header_read_ && wanted() == 0))) {
    const size_t take = std::min(bytes.size(), wanted());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
    bytes = bytes.subspan(take);
    if (!header_read_ && bytes_.size() == kHandOverHeaderBytes) {
      const std::span<const uint8_t, kHandOverHeaderBytes> header(bytes_.data(), kHandOverHeaderBytes);
      if (!decode_hand_over_header(header, record_.data, byte_count_)) state_ = State::refused;
      // Set for a refused header too, so announced() can report its count; the loop then stops
      // because the state is no longer more.
      header_read_ = true;
      bytes_.clear();
    } else if (header_read_ && wanted() == 0) {
      record_.text = decode_hand_over_text(bytes_);
      state_ = State::complete;
    }
  }
  return state_;
}

bool peer_allowed(const PeerCredential& peer, uint32_t own_uid) { return peer.uid == own_uid; }

}  // namespace platform
