#pragma once
// How the UTC offset written after every fiscal date-time is chosen: the
// machine's zone, the issuer state's rule, or a fixed offset ("-03:00"). The
// configuration holds it (WebServices.TimeZoneConf) and hands it to each
// writer's options before writing; nothing keeps it process-wide.
#include <cstdint>
#include <string>

namespace quarv {

enum TTimeZoneModoDeteccao : uint8_t { tzSistema, tzPCN, tzManual };

class TTimeZoneConf {
public:
    TTimeZoneModoDeteccao ModoDeteccao = tzSistema;
    std::string TimeZoneStr;
};

}  // namespace quarv
