#pragma once

#include "core/network/http_client.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

// Runs a request to completion and returns its failure (fails the test when it succeeded).
inline HttpFailure failureOf(QCoro::Task<HttpResponse>&& task) {
    try {
        runTask(std::move(task));
    } catch (const HttpFailure& f) { return f; }
    ADD_FAILURE() << "the request succeeded";
    return HttpFailure(HttpFailureKind::unknown, {});
}
