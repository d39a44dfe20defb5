/* The Vulkan library the launcher hands SDL for its window on Wayland.
 *
 * SDL 2.26 makes every Wayland window an OpenGL window, and so loads EGL and
 * the GPU driver with it (tens of megabytes, and its threads), unless the
 * window is a Vulkan window. The launcher needs neither: it draws in memory
 * and gives its frames to the compositor in shared-memory buffers on the
 * window's surface. For a Vulkan window SDL loads the library named by
 * SDL_VULKAN_LIBRARY and asks it one thing, which instance extensions there
 * are; this library says that the two surface extensions SDL looks for are
 * there and offers no other function, so no instance is ever made and no
 * driver is loaded. */
#include <stdint.h>
#include <string.h>

typedef int32_t Result;
enum { kSuccess = 0, kIncomplete = 5, kLayerNotPresent = -6 };

typedef struct {
  char extensionName[256];
  uint32_t specVersion;
} ExtensionProperties;

static const char* const kExtensions[] = {"VK_KHR_surface", "VK_KHR_wayland_surface"};
enum { kExtensionCount = 2 };

static Result enumerate_instance_extensions(const char* layer, uint32_t* count, ExtensionProperties* properties) {
  if (layer) return kLayerNotPresent;
  if (!properties) {
    *count = kExtensionCount;
    return kSuccess;
  }
  const uint32_t given = *count < kExtensionCount ? *count : kExtensionCount;
  for (uint32_t i = 0; i < given; ++i) {
    memset(&properties[i], 0, sizeof properties[i]);
    strncpy(properties[i].extensionName, kExtensions[i], sizeof properties[i].extensionName - 1);
    properties[i].specVersion = 1;
  }
  *count = given;
  return given < kExtensionCount ? kIncomplete : kSuccess;
}

__attribute__((visibility("default"))) void* vkGetInstanceProcAddr(void* instance, const char* name) {
  if (!instance && name && strcmp(name, "vkEnumerateInstanceExtensionProperties") == 0)
    return (void*)enumerate_instance_extensions;
  return NULL;
}
