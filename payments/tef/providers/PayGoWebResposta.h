#pragma once
// The reply of a PayGo Web transaction: the transaction's information, one
// content key per information code (sequence 0), turned into the common
// reply model (amounts, card kind, network and establishment, references,
// the card data of the fiscal documents, receipt copies, instalments, the
// confirmation need, success and the operator text). Lines it does not know
// go to the common handling.
#include "payments/tef/TEFComum.h"

namespace quarv::tef {

void MapearRespostaPayGoWeb(TREZoTEFDResp& Resp);

class TREZoTEFDRespPayGoWeb : public TREZoTEFDResp {
public:
    void ConteudoToProperty() override { MapearRespostaPayGoWeb(*this); }
};

}  // namespace quarv::tef
