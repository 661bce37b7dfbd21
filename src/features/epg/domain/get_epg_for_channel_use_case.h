#pragma once

#include "features/epg/domain/epg_repository.h"

#include <memory>

// Kept in the container beside the repository it is made from; the screens call the repository itself,
// so it holds nothing and offers nothing.
class GetEpgForChannelUseCase {
public:
    explicit GetEpgForChannelUseCase(const std::shared_ptr<EpgRepository>& /*repository*/) {}
};
