#pragma once
// The fiscal integrator: middleware of some states through which a station
// sends its fiscal requests instead of posting them itself. Only its
// interface lives here (it exists on another operating system); a component
// with one linked sends through it, and tests link a fake.
#include <string>
#include <string_view>
#include <vector>

namespace quarv {

class IREZoIntegrador {
public:
    virtual ~IREZoIntegrador() = default;
    virtual void LimparParametros() = 0;
    virtual void SetParametro(std::string_view nome, std::string_view valor) = 0;
    // Sends a call of that method with the parameters set (the integrator
    // numbers the calls) and gives its answer as the list of values it
    // returned: the seventh is the service's answer, the third the error
    // text when fewer than six came back.
    virtual std::vector<std::string> Enviar(std::string_view metodo) = 0;
};

}  // namespace quarv
