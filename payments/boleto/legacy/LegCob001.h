#pragma once
// The legacy pack's Banco do Brasil unit (001): the nosso-número digit by
// the convênio, the bar code's free field, the boleto texts, CNAB 240 and
// CNAB 400 remittances and the reading of both returns; and its tables the
// Caixa, SICOOB, Credisis and HSBC units share.
#include <span>
#include <string>

#include "payments/boleto/legacy/LegUnidade.h"

namespace quarv::legado {

class TLegBanco001 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco001, "BANCO DO BRASIL")

    static bool GerarRemessaCNAB240(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetornoCNAB240(TLegCobranca& c, const std::vector<std::string>& linhas);
    static bool LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas);
};

// The CNAB 400 remittance's movement code (null for a kind it lacks).
const char* MovimentoRemessa400BB(TTipoOcorrencia t);
// The CNAB 400 remittance's species code ("00" for a species without one).
const char* EspecieRemessa400BB(TEspecieDocumento e);
// The kind of a CNAB 240 return's occurrence code (segment T, 16-17).
TTipoOcorrencia TipoOcorrenciaRetorno240BB(int codigo);
// The dates (111-116), document (117-126), amounts (153-292) and payer's
// name (347-376) of a CNAB 400 return detail.
void LerValoresRetorno400BB(const std::string& linha, TLegTitulo& t);
// Occurrence texts of a CNAB 400 return (positions 109-110).
std::span<const unidade::TCodigoTextoLeg> OcorrenciasRetorno400BB();
// Rejection texts of a CNAB 400 return (positions 81-82).
std::span<const unidade::TCodigoTextoLeg> RejeicoesRetorno400BB();
// The reasons of a CNAB 240 return (segment T, 214-223): its two-digit codes
// read from the left up to the first pair that is not a number, each known
// one adding a blank and its text. A bank that words some reasons otherwise
// gives them in `proprios`, looked up first.
std::string MotivosRetorno240BB(const std::string& codigos, std::span<const unidade::TCodigoTextoLeg> proprios = {});

}  // namespace quarv::legado
