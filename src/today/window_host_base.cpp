/*
 * Builds the host part; the queue is built before the scheduler that is initialised over it.
 */
#include "today/window_host_base.h"

WindowHostBase::WindowHostBase(void* module, std::u16string name, TodayWindow* parent)
    : module_(module), class_name_(u"SkinnerClass_" + name), name_(std::move(name)), queue_(parent), scheduler_(queue_) {}
