/*
 * Hands out a factor's list, creating it on first request.
 */
#include "core/clsFactorPrimo.h"

#include "core/ColFactores.h"

std::shared_ptr<::ColFactores> clsFactorPrimo::ColFactores() {
    if (!lista_) lista_ = std::make_shared<::ColFactores>();
    return lista_;
}
