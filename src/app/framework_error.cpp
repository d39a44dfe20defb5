/*
 * Keeps both wide texts and hands runtime_error their UTF-8 forms joined by " @ ".
 */
#include "app/framework_error.h"

#include "base/utf.h"

FrameworkError::FrameworkError(std::u16string message, std::u16string place)
    : std::runtime_error(to_utf8(message) + " @ " + to_utf8(place)),
      message_(std::move(message)),
      place_(std::move(place)) {}
