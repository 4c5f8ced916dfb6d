#pragma once
// The one set-up of an NF-e / NFC-e component's layout and QR-code versions
// from the settings "nfe.versao_xml" (0 "2.00", 1 "3.00", 2 "3.10", 3 "4.00")
// and "nfe.versao_qrcode" (0, 1, 2, 3). Every place that prepares a component
// (issuing, the NFC-e monitor, the received-document queries, the service
// check of the parameters) calls it after setting the model.
namespace db {
class TIBDatabase;
}

namespace quarv {

class TREZoNFe;
class TParametros;

// Version 4.00 unless the index names another; an NFC-e at least 3.10; QR
// code `padraoQRCode` (or the version given) from 4.00 on, else 0: the
// business-management program's module starts from 2, the point of sale's
// from 3. A negative value leaves the built-in choice; a layout index above
// the known range does too, a QR-code version above the newest known takes
// the newest.
void ConfigurarVersaoNFe(TREZoNFe& nfe, int versaoXml, int versaoQRCode, int padraoQRCode = 2);
// The same from the two settings, each written with -1 when missing (on
// the connection, or the main one when null).
void ConfigurarVersaoNFe(TREZoNFe& nfe, db::TIBDatabase* bd = nullptr, int padraoQRCode = 2);

// The folders' order of the company's settings: one level per option that
// is on, by CNPJ, model, month (which also makes the monthly folders) and
// series, in this order.
void ConfigurarOrdenacaoPastasNFe(TREZoNFe& nfe, TParametros& par);

}  // namespace quarv
