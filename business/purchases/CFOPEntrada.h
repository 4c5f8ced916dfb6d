#pragma once
// The CFOP of entry an item is suggested from the situation of the purchase,
// and the texts of the ICMS CSTs the entry items offer.
#include <memory>
#include <string>

#include "platform/rtl/StringList.h"

namespace quarv {

struct TSituacaoCFOPEntrada {
    bool Interestadual = false;       // the sender's state is not the company's
    bool SubstituicaoTributaria = false;
    int RamoAtividade = 0;            // 0 commerce, 1 industry ("I"), 2 services ("S")
    int TipoEntrada = 1;              // position of the entry type (PC 0 ... RA 10)
    int TipoProduto = 0;              // the product's TIPO (0-10, 99)
    bool Combustivel = false;
    bool DevolucaoSuframa = false;    // a returned sale whose ICMS relief reason is 7
    std::string Modelo;               // of the entry's document
};

// 1 for the CSTs of tax substitution (10, 15, 30, 60, 61) in the two
// characters after the origin of an item's CST_ICMS.
bool CSTSubstituicao(const std::string& CSTICMS);
// 0 commerce, 1 "I..." (industry), 2 "S..." (services).
int RamoAtividadeCFOP(const std::string& RamoComercial);
// The transport documents' models (57, 63, 67, 07, 08, 8B, 09, 10, 11, 26, 27).
bool ModeloTransporte(const std::string& Modelo);

int SugerirCFOPEntrada(const TSituacaoCFOPEntrada& Situacao);

// The 135 lines "origin CST - origin text - CST text" of origins 0 to 8.
std::unique_ptr<rtl::TStringList> ListaCSTICMS();
// Origin digit 0-9 followed by one of the ICMS CSTs entries take.
bool CSTICMSEntradaValido(const std::string& CST);

}  // namespace quarv
