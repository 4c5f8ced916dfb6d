#include "common/Sons.h"

#include <mutex>

namespace quarv {

namespace {
std::mutex tocadorMutex;
TTocadorSom tocadorRegistrado;
}  // namespace

void RegistrarTocadorSom(TTocadorSom tocador) {
    std::lock_guard<std::mutex> l(tocadorMutex);
    tocadorRegistrado = std::move(tocador);
}

void TocarSomAssincrono(std::string_view som) {
    TTocadorSom t;
    {
        std::lock_guard<std::mutex> l(tocadorMutex);
        t = tocadorRegistrado;
    }
    if (t) t(std::string(som));
}

}  // namespace quarv
