/*
 * Keeps one process-wide TV flag that stays false; init only records that it has run.
 */
#include "core/state/tv_detector.h"

bool TvDetector::initialized_ = false;
bool TvDetector::tvMode_ = false;

QCoro::Task<> TvDetector::init() {
    if (initialized_) co_return;
    initialized_ = true;
    tvMode_ = false;
}

bool TvDetector::isInitialized() { return initialized_; }

bool TvDetector::isTvMode() { return tvMode_; }
