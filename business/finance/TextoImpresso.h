#pragma once
// Text helpers of the printed documents (bills, receipts, notes, booklets):
// character counts, not bytes.
#include <initializer_list>
#include <string>
#include <vector>

#include "common/Parametro.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBQuery.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
class TIBSQL;
}

namespace quarv {

// The text broken at blanks into lines of at most Largura characters (a
// word longer than a line is cut).
std::vector<std::string> QuebrarEmLinhas(const std::string& Texto, int Largura);
// The parts that are not blank, trimmed, joined by Separador.
std::string JuntarPreenchidos(std::initializer_list<std::string> Partes, const std::string& Separador);
// "dd/mm/yyyy", empty for no date.
std::string DataImpressa(rtl::TDateTime Data);

// A column of the current row; 0 when null.
rtl::Currency MoedaDoCampo(db::TIBSQL& Consulta, const char* Campo);
rtl::TDateTime DataDoCampo(db::TIBSQL& Consulta, const char* Campo);

// The company as its printed documents show it.
struct TEmpresaImpressa {
    std::string Nome, RazaoSocial, Documento, InscricaoEstadual, Logradouro, Numero, Bairro, Endereco, CEP, Cidade,
        UF;
    TTipoInscricao TipoInscricao = tiCnpj;
    char RamoComercial = 0;
};
TEmpresaImpressa EmpresaImpressa(db::TIBDatabase* BancoDados = nullptr);

// A read query with its own transaction, for handing rows to a report
// template as a data set: the parameters are set on Consulta, then Abrir.
// A null database means the main one.
struct TConsultaRelatorio {
    TConsultaRelatorio(db::TIBDatabase* BancoDados, const std::string& Sql);
    TConsultaRelatorio(const TConsultaRelatorio&) = delete;
    TConsultaRelatorio& operator=(const TConsultaRelatorio&) = delete;
    void Abrir();
    db::TIBDatabase* Banco;
    db::TIBTransaction Transacao;
    db::TIBQuery Consulta;
};

}  // namespace quarv
