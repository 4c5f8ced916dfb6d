#pragma once
// Reading rules of the answer readers (element tree, children by local name):
// text trimmed, integers by their digits, date-times without their offset
// but an authority's instants, read by it.
#include <string>
#include <string_view>

#include "fiscal/dfe/pcnConversao.h"
#include "platform/rtl/DateTime.h"
#include "platform/xml/Xml.h"

namespace quarv::cte::lx {

std::string Texto(const xml::TXmlNode& n, std::string_view nome);
int Inteiro(const xml::TXmlNode& n, std::string_view nome);
double Decimal(const xml::TXmlNode& n, std::string_view nome);
rtl::TDateTime DataHora(const xml::TXmlNode& n, std::string_view nome);
// An instant the authority gave, on the clock of the state cUF (the
// issuer's): TLeitor::ParaInstanteNoEstado.
rtl::TDateTime Instante(const xml::TXmlNode& n, std::string_view nome, int cUF);
TpcnTipoAmbiente Ambiente(const xml::TXmlNode& n);

}  // namespace quarv::cte::lx
