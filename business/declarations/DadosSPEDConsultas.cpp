// The small routines the SPED Fiscal register writers share: the lookups in
// the summaries of a document or a day, the accounting accounts of the items
// and registers, the memo text and the year-end inventory date.
#include <algorithm>
#include <cmath>

#include "business/declarations/DadosSPED.h"
#include "business/declarations/SelecoesSPED.h"
#include "common/Parametro.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"

using namespace rtl;

namespace quarv {

namespace {
bool MesmoDia(TDateTime a, TDateTime b) { return std::floor(a) == std::floor(b); }
}  // namespace

bool AliquotasIguais(double a, double b) {
    const double menor = std::min(std::fabs(a), std::fabs(b));
    // The fixed 1e-12 holds for rates at or near zero, where the relative part would shrink to 0.
    return std::fabs(a - b) <= std::max(1e-12, 1e-12 * menor);
}

int LocalizarRegistroAnalitico(const std::vector<TRegistroAnalitico>& Registros, std::string_view CST, int CFOP,
                               double Aliquota) {
    for (size_t i = 0; i < Registros.size(); ++i) {
        const auto& r = Registros[i];
        // The key is CST, CFOP and rate together, so one CFOP sold at 12 and at 18 has two rows.
        // The first match wins, and an empty vector gives -1.
        if (r.CFOP == CFOP && SameText(r.CST, CST) && AliquotasIguais(r.Aliquota, Aliquota)) return static_cast<int>(i);
    }
    return -1;
}

int LocalizarNumeracaoNFVC(const std::vector<TNumeracaoNFVC>& Numeracao, std::string_view Modelo,
                           TDateTime Emissao, std::string_view Serie, std::string_view Subserie) {
    for (size_t i = 0; i < Numeracao.size(); ++i) {
        const auto& n = Numeracao[i];
        // The day is part of the key, so the same model, series and subseries has a separate row
        // for each day, whatever the hour of the note.
        if (MesmoDia(n.Emissao, Emissao) && SameText(n.Modelo, Modelo) && SameText(n.Serie, Serie) &&
            SameText(n.Subserie, Subserie))
            return static_cast<int>(i);
    }
    return -1;
}

int LocalizarResumoDiarioNFVC(const std::vector<TResumoDiarioNFVC>& Resumos, std::string_view Modelo,
                              std::string_view Serie, std::string_view Subserie, TDateTime Emissao, int Numero) {
    for (size_t i = 0; i < Resumos.size(); ++i) {
        const auto& r = Resumos[i];
        // Numero is one note's number and matches the run that holds it, both ends included: 2 is
        // found in the run 1 to 3.
        if (SameText(r.Modelo, Modelo) && SameText(r.Serie, Serie) && r.Subserie == Subserie &&
            MesmoDia(r.Emissao, Emissao) && r.NumeroInicial <= Numero && Numero <= r.NumeroFinal)
            return static_cast<int>(i);
    }
    return -1;
}

int LocalizarItemResumoDiarioNFVC(const std::vector<TItemResumoDiarioNFVC>& Itens, std::string_view Modelo,
                                  std::string_view Serie, std::string_view Subserie, TDateTime Emissao,
                                  int NumeroInicial, int NumeroFinal, std::string_view CST, int CFOP,
                                  double Aliquota, std::string_view CodItem) {
    for (size_t i = 0; i < Itens.size(); ++i) {
        const auto& r = Itens[i];
        // Here the run is named by its own two ends, which must both be equal; a number inside the
        // run is no match.
        if (SameText(r.Modelo, Modelo) && SameText(r.Serie, Serie) && r.Subserie == Subserie &&
            MesmoDia(r.Emissao, Emissao) && r.NumeroInicial == NumeroInicial && r.NumeroFinal == NumeroFinal &&
            SameText(r.CST, CST) && r.CFOP == CFOP && AliquotasIguais(r.Aliquota, Aliquota) &&
            SameText(r.CodItem, CodItem))
            return static_cast<int>(i);
    }
    return -1;
}

int LocalizarRegistroAnaliticoDiarioNFVC(const std::vector<TRegistroAnaliticoDiarioNFVC>& Registros,
                                         std::string_view Modelo, std::string_view Serie, std::string_view Subserie,
                                         TDateTime Emissao, int NumeroInicial, int NumeroFinal,
                                         std::string_view CST, int CFOP, double Aliquota) {
    for (size_t i = 0; i < Registros.size(); ++i) {
        const auto& r = Registros[i];
        // The key is that of the daily items less the product code, so several products of one
        // CST, CFOP and rate share a row.
        if (SameText(r.Modelo, Modelo) && SameText(r.Serie, Serie) && r.Subserie == Subserie &&
            MesmoDia(r.Emissao, Emissao) && r.NumeroInicial == NumeroInicial && r.NumeroFinal == NumeroFinal &&
            SameText(r.CST, CST) && r.CFOP == CFOP && AliquotasIguais(r.Aliquota, Aliquota))
            return static_cast<int>(i);
    }
    return -1;
}

int LocalizarItemResumoDiarioCF(const std::vector<TItemResumoDiarioCF>& Itens, int ImpFiscal,
                                TDateTime DataMovimento, std::string_view CodItem,
                                std::string_view CodigoTotalizador, int NumeroTotalizador) {
    // Dates count in days, so a millisecond is 1/86400000 of one. The movement must agree to under
    // that, which keeps two movements of the same day apart; the analytic lookup below compares
    // the day alone.
    const double umMilissegundo = 1.0 / 86400000.0;
    for (size_t i = 0; i < Itens.size(); ++i) {
        const auto& r = Itens[i];
        if (r.ImpFiscal == ImpFiscal && std::fabs(r.DataMovimento - DataMovimento) < umMilissegundo &&
            SameText(r.CodItem, CodItem) && SameText(r.CodigoTotalizador, CodigoTotalizador) &&
            r.NumeroTotalizador == NumeroTotalizador)
            return static_cast<int>(i);
    }
    return -1;
}

int LocalizarRegistroAnaliticoDiarioCF(const std::vector<TRegistroAnaliticoDiarioCF>& Registros, int ImpFiscal,
                                       TDateTime DataMovimento, std::string_view CST, int CFOP, double Aliquota) {
    for (size_t i = 0; i < Registros.size(); ++i) {
        const auto& r = Registros[i];
        if (r.ImpFiscal == ImpFiscal && MesmoDia(r.DataMovimento, DataMovimento) && SameText(r.CST, CST) &&
            r.CFOP == CFOP && AliquotasIguais(r.Aliquota, Aliquota))
            return static_cast<int>(i);
    }
    return -1;
}

// AtualizarEstoqueEscriturado calls this before it books a correction: a found index is added to,
// -1 makes it append a row.
int LocalizarCorrecaoEstoque(const std::vector<TCorrecaoApontamentoEstoqueEscriturado>& Correcoes,
                             std::string_view Produto, TDateTime Data) {
    for (size_t i = 0; i < Correcoes.size(); ++i)
        if (SameText(Correcoes[i].Produto, Produto) && MesmoDia(Correcoes[i].Data, Data)) return static_cast<int>(i);
    return -1;
}

// Nets the two sides so that at most one stays above zero: 5 and 3 become 2 and 0, 3 and 5 become
// 0 and 2, 4 and 4 become 0 and 0. Both amounts are expected to be zero or more.
void CompensarCorrecaoEstoque(TCorrecaoApontamentoEstoqueEscriturado& c) {
    if (c.Positiva == 0 || c.Negativa == 0) return;
    if (c.Positiva >= c.Negativa) {
        c.Positiva -= c.Negativa;
        c.Negativa = 0;
    } else {
        c.Negativa -= c.Positiva;
        c.Positiva = 0;
    }
}

void OrdenarNumeros(TNumeracaoNFVC& Numeracao) { std::stable_sort(Numeracao.Numeros.begin(), Numeracao.Numeros.end()); }

// Puts a text of several lines on one line and cuts it to Maximo. The cut comes after the
// replacement, so the limit counts the spaces put in.
std::string GetMemoString(std::string_view Texto, int Maximo) {
    std::string linha;
    linha.reserve(Texto.size());
    for (size_t i = 0; i < Texto.size(); ++i) {
        const char c = Texto[i];
        if (c == '\r') {
            // Skipping the LF of a CR LF pair makes the pair one space: "a\r\nb" gives "a b".
            if (i + 1 < Texto.size() && Texto[i + 1] == '\n') ++i;
            linha += ' ';
        } else if (c == '\n') {
            linha += ' ';
        } else {
            linha += c;
        }
    }
    return Length(linha) > Maximo ? Copy(linha, 1, Maximo) : linha;
}

std::string RemoverZerosEsquerda(std::string Texto) {
    // The last character stays even when it is a zero: "00120" gives "120", "000" gives "0" and an
    // empty text stays empty.
    size_t n = 0;
    while (n + 1 < Texto.size() && Texto[n] == '0') ++n;
    Texto.erase(0, n);
    return Texto;
}

TDateTime DataInventarioAnual(TDateTime DataFinal) {
    int ano, mes, dia;
    DecodeDate(DataFinal, ano, mes, dia);
    // A period that ends on 28/02/2025 gives 31/12/2024.
    return EncodeDate(ano - 1, 12, 31);
}

// ---- Accounts ---------------------------------------------------------------------

std::string TDMSPED::ContaAnalitica(const std::string& Registro, const std::string& Qualificador) {
    // An account already read comes from memory, so a setting changed later is not seen by this
    // object.
    for (const auto& c : FContasAnaliticas)
        if (SameText(c.Registro, Registro) && SameText(c.Qualificador, Qualificador)) return c.Conta;
    const std::string sufixo = Registro + (Qualificador.empty() ? "" : "_" + Qualificador);
    std::string antiga, conta;
    // The value under the sped. name is handed to the second read, so this read has to run first.
    // Register C170 with qualifier E gives the suffix C170_E.
    LerConfiguracao("sped.conta_analitica_" + sufixo, "", false, antiga, FBanco);
    LerConfiguracao("efd_icms_ipi.conta_analitica_" + sufixo, antiga, true, conta, FBanco);
    // An empty account is kept as well, so an unset one is not read again.
    FContasAnaliticas.push_back({Registro, Qualificador, conta});
    return conta;
}

std::string TDMSPED::ContaAnaliticaCFOP(int CFOP) {
    for (const auto& c : FContasCFOP)
        if (c.CFOP == CFOP) return c.Conta;
    TContaAnaliticaCFOP nova{CFOP, {}};
    db::TIBSQL* q = &Preparada(FContaCFOP, sped::SQLContaContabilCFOP);
    q->ParamByName("CFOP")->SetAsInteger(CFOP);
    q->ExecQuery();
    // No row or a NULL leaves the account empty, and that too is remembered below.
    if (!q->Eof() && !q->Fields(0)->IsNull()) nova.Conta = RemoverZerosEsquerda(q->Fields(0)->AsString());
    q->Close();
    FContasCFOP.push_back(nova);
    return nova.Conta;
}

std::string TDMSPED::ContaContabilProduto(const std::string& Produto, const std::string& Direcao) {
    if (Produto.empty()) return {};
    const char d = Direcao.empty() ? '\0' : Direcao[0];
    // Only the first letter counts, and in upper case; another direction gives no account and runs
    // no query.
    if (d != 'E' && d != 'S') return {};
    db::TIBSQL* q = &Preparada(FContaProduto, sped::SQLContaContabilProduto);
    q->ParamByName("CODIGO")->SetAsString(Produto);
    q->ExecQuery();
    std::string conta;
    if (!q->Eof()) {
        // The query's columns are taken by position, 1 for E and 0 for S, so their order in the
        // SQL matters.
        db::TField* f = q->Fields(d == 'E' ? 1 : 0);
        if (!f->IsNull()) conta = RemoverZerosEsquerda(f->AsString());
    }
    q->Close();
    return conta;
}

std::string TDMSPED::ContaContabilItem(const std::string& Produto, int CFOP, const std::string& Direcao,
                                       const std::string& Registro) {
    // The most specific account wins: the product's, then the CFOP's, then the one set for the
    // register and direction. A later source is asked only when those before it gave nothing.
    std::string conta = ContaContabilProduto(Produto, Direcao);
    if (conta.empty()) conta = ContaAnaliticaCFOP(CFOP);
    if (conta.empty()) conta = ContaAnalitica(Registro, Direcao);
    return conta;
}

int TDMSPED::HaDeclaracoesExportacao() {
    if (LerConfiguracaoInt("sped.gerar_1100", 1, true, FBanco) == 0) return 0;
    auto q = Consulta(
        "select IIF(EXISTS(select ID from DECLARACAO_EXPORTACAO where DATA_AVERBACAO between :DATA_INICIAL and "
        ":DATA_FINAL), 1, 0) from RDB$DATABASE");
    ExecutarNoPeriodo(*q);
    // RDB$DATABASE holds a single row, so the select answers 1 or 0 rather than with an empty
    // result.
    const int r = q->Eof() ? 0 : q->Fields(0)->AsInteger();
    q->Close();
    return r;
}

}  // namespace quarv
