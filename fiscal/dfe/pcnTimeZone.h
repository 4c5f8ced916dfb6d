#pragma once
// How the UTC offset written after every fiscal date-time is chosen: the
// machine's zone, the issuer state's rule, or a fixed offset ("-03:00"). The
// configuration holds it (WebServices.TimeZoneConf) and hands it to each
// writer's options before writing; nothing keeps it process-wide. By default
// the issuer state's rule: a document carries its state's offset whatever
// zone the machine is set to (a server kept in UTC wrote "+00:00", which the
// authorities refuse).
#include <cstdint>
#include <string>

namespace quarv {

enum TTimeZoneModoDeteccao : uint8_t { tzSistema, tzPCN, tzManual };

class TTimeZoneConf {
public:
    TTimeZoneModoDeteccao ModoDeteccao = tzPCN;
    std::string TimeZoneStr;
};

}  // namespace quarv
