#pragma once

#include "core/catalogue/rated_content.h"

#include <QList>

#include <QCoro/QCoroTask>

// The titles rated with the thumbs, resolved against the stored catalogue (or the demo's in demo mode).
class RatedContentRepository {
public:
    virtual ~RatedContentRepository() = default;

    // Highest rating first; see RatedContent::load.
    virtual QCoro::Task<QList<RatedContent>> getRatedContents() = 0;
};
