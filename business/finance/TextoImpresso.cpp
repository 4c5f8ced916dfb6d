/*
 * Prepares what printed documents need: wrapped and joined text, dates and amounts with nulls
 * already resolved, the company's data copied into a plain struct, and a query that owns its
 * transaction. Templates can then print the values without checking for nulls themselves.
 */
#include "business/finance/TextoImpresso.h"

#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

std::vector<std::string> QuebrarEmLinhas(const std::string& Texto, int Largura) {
    std::vector<std::string> partes;
    const int n = Largura > 0 ? Largura : 1;
    std::string resto = rtl::Trim(Texto);
    while (!resto.empty()) {
        if (rtl::Length(resto) <= n) {
            partes.push_back(resto);
            break;
        }
        // Looks for the last blank at which the line still fits, starting one past the limit so
        // that a full-width line is allowed. With "ABCD EFG" and width 5, corte goes from 5 to 4,
        // giving "ABCD" and then "EFG".
        int corte = n;
        while (corte > 0 && rtl::Copy(resto, corte + 1, 1) != " ") --corte;
        // No blank was found, so the word is cut at the width. This also keeps corte at 1 or more,
        // without which resto would never shrink and the loop would not end.
        if (corte == 0) corte = n;
        partes.push_back(rtl::TrimRight(rtl::Copy(resto, 1, corte)));
        resto = rtl::TrimLeft(rtl::Copy(resto, corte + 1, rtl::Length(resto)));
    }
    return partes;
}

std::string JuntarPreenchidos(std::initializer_list<std::string> Partes, const std::string& Separador) {
    std::string r;
    for (const std::string& p : Partes) {
        // A blank part adds no separator either: "A", " " and "B" joined by "-" give "A-B".
        if (rtl::Trim(p).empty()) continue;
        if (!r.empty()) r += Separador;
        r += rtl::Trim(p);
    }
    return r;
}

// Zero stands for no date, which is also what DataDoCampo returns for a null column.
std::string DataImpressa(rtl::TDateTime Data) { return Data > 0 ? rtl::FormatDateTime("dd/mm/yyyy", Data) : std::string(); }

rtl::Currency MoedaDoCampo(db::TIBSQL& Consulta, const char* Campo) {
    db::TField* f = Consulta.FieldByName(Campo);
    return f->IsNull() ? rtl::Currency() : f->AsCurrency();
}

rtl::TDateTime DataDoCampo(db::TIBSQL& Consulta, const char* Campo) {
    db::TField* f = Consulta.FieldByName(Campo);
    return f->IsNull() ? rtl::TDateTime(0) : f->AsDateTime();
}

TEmpresaImpressa EmpresaImpressa(db::TIBDatabase* BancoDados) {
    TParametros p(BancoDados);
    TEmpresaImpressa e;
    e.Nome = p.GetNome();
    e.RazaoSocial = p.GetRazaoSocial();
    e.Documento = p.GetCNPJCPF();
    e.InscricaoEstadual = p.GetInscricaoEstadual();
    e.Logradouro = p.GetLogradouro();
    e.Numero = p.GetNumero();
    e.Bairro = p.GetBairro();
    e.Endereco = p.GetEndereco();
    e.CEP = p.GetCEP();
    e.Cidade = p.GetCidade();
    e.UF = p.GetUF();
    e.TipoInscricao = p.GetTipoInscricao();
    e.RamoComercial = static_cast<char>(p.GetRamoComercial());
    return e;
}

TConsultaRelatorio::TConsultaRelatorio(db::TIBDatabase* BancoDados, const std::string& Sql)
    : Banco(BancoDados ? BancoDados : GetBancoDados()) {
    Transacao.SetDefaultDatabase(Banco);
    Consulta.SetDatabase(Banco);
    Consulta.SetTransaction(&Transacao);
    Consulta.SQL().SetText(Sql);
}

void TConsultaRelatorio::Abrir() {
    Transacao.StartTransaction();   // transaction by hand: the report's query reads on it until it is freed
    Consulta.Open();
}

}  // namespace quarv
