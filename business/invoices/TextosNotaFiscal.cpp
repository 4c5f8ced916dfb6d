/*
 * Turns values the caller has already gathered into the texts of a note: the complementary
 * information, tax totals, FUNRURAL line, quantities in other units and the recipient's phone.
 * Most functions depend on their arguments alone and return a string. The exception is the tax
 * totalizer, which gathers amounts through Somar and keeps them until Texto writes them out.
 * InformacoesComplementares takes its tax totals as finished text, so they must be complete before
 * it is called.
 */
#include "business/invoices/TextosNotaFiscal.h"

#include <cmath>

#include "common/mailmerge/MalaDireta.h"
#include "common/Funcoes.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Mask.h"

namespace quarv {

namespace {

const char* const Quebra = "\r\n";

// Ends every line with a break, the last one included, whereas juntar puts its separator only
// between parts.
std::string comQuebras(const std::vector<std::string>& linhas) {
    std::string r;
    for (const std::string& l : linhas) r += l + Quebra;
    return r;
}

// Empty parts are skipped together with their separator, so callers can pass optional pieces
// without testing them first.
std::string juntar(const std::vector<std::string>& partes, const std::string& separador) {
    std::string r;
    for (const std::string& p : partes) {
        if (p.empty()) continue;
        if (!r.empty()) r += separador;
        r += p;
    }
    return r;
}

}  // namespace

std::string RotuloOrigem(int TipoNF) {
    static const char* const rotulos[] = {"Nº Pedido(s)",   "Nº Devolução",  "Nº Devolução",    "Nº Transferência",
                                          "Nº Remessa",     "Nº Entrada(s)", "Nº Entrada(s)",   "Nº Entrada(s)",
                                          "Nº Documento(s)", "Nº Troca",     "Origem(s)"};
    // The range must match the 11 labels above; a new kind needs both a label and a higher limit.
    if (TipoNF < 0 || TipoNF > 10) throw rtl::Exception("Tipo de Nota Fiscal inválido");
    return rotulos[TipoNF];
}

// Adds up by CST and rate. Two calls with "00" at 18 % for 100 and 50 leave one entry "00-18%" of
// 150, while "60" at rate 0 is kept under "60" alone. Entries stay in the order they first
// appeared, which is also the order of Texto.
void TTotalizadorTributacoes::Somar(const std::string& CST, const TValorExato& Aliquota, rtl::Currency Valor) {
    std::string chave = CST;
    // The rate enters the key as formatted text, so rates that agree to two decimals share an
    // entry.
    if (Aliquota > TValorExato()) chave += "-" + rtl::FormatFloat("##0.##", Aliquota.ToDouble()) + "%";
    for (auto& [k, v] : FItens)
        if (rtl::SameText(k, chave)) {
            v += Valor;
            return;
        }
    FItens.emplace_back(chave, Valor);
}

std::string TTotalizadorTributacoes::Texto() const {
    std::vector<std::string> partes;
    for (const auto& [k, v] : FItens) partes.push_back(k + "=" + rtl::FormatFloat("0.00", r2(TValorExato(v)).ToDouble()));
    return juntar(partes, "   ");
}

std::string InformacoesComplementares(const TEntradaInformacoes& E) {
    static const TDadosAdicionais vazio;
    // Without Dados every flag is false and the observations are empty, so the result is an empty
    // string.
    const TDadosAdicionais& d = E.Dados ? *E.Dados : vazio;
    std::vector<std::string> linhas;
    if (d.NomeFantasiaDestinatario) linhas.push_back("Nome de fantasia: " + E.NomeFantasia);
    if (E.TipoNF == 0 && d.NomeVendedor && !E.Vendedores.empty()) linhas.push_back("Vendedor: " + E.Vendedores);
    if (E.TipoNF == 0 && d.NomeFaturador && !E.Faturadores.empty()) linhas.push_back("Faturador: " + E.Faturadores);
    if (d.NumeroPedido && !E.Origens.empty()) linhas.push_back(RotuloOrigem(E.TipoNF) + ": " + juntar(E.Origens, ", "));
    if (E.TipoNF == 0 && d.NumeroControle && !E.NumerosControle.empty())
        linhas.push_back("Nº Controle(s): " + E.NumerosControle);
    if (d.TotalizarTributacoes && !E.Tributacoes.empty()) linhas.push_back(E.Tributacoes);
    if (d.SuframaDestinatario && !rtl::Trim(E.SuframaDestinatario).empty()) {
        // Called only for its range check: a kind outside 0 to 10 throws here, before the label
        // below is chosen.
        RotuloOrigem(E.TipoNF);
        // For these kinds the other party is named as the sender of the goods, not the recipient.
        const bool entrada = E.TipoNF == 5 || E.TipoNF == 6 || E.TipoNF == 7 || E.TipoNF == 9;
        linhas.push_back(std::string("SUFRAMA do ") + (entrada ? "remetente" : "destinatário") + ": " +
                         ui::FormatMaskText("99.9999.99-9;0", rtl::Trim(E.SuframaDestinatario)));
    }
    if (d.SuframaEmitente && !rtl::Trim(E.SuframaEmitente).empty())
        linhas.push_back("SUFRAMA do emitente: " + ui::FormatMaskText("99.9999.99-9;0", rtl::Trim(E.SuframaEmitente)));
    const std::string obs = rtl::Trim(d.Observacoes);
    if (!obs.empty()) linhas.push_back(obs);
    return comQuebras(linhas);
}

std::string TextoFunrural(const TValorExato& Aliquota, rtl::Currency Total, const std::string& InfAdFisco) {
    std::vector<std::string> partes;
    // A rate of zero leaves the line out, and a blank InfAdFisco is dropped by juntar, so either
    // part can stand alone without a stray break.
    if (Aliquota > TValorExato())
        partes.push_back("FUNRURAL: " + rtl::FormatFloat("##0.#", Aliquota.ToDouble()) + "% - R$ " +
                         rtl::FormatFloat(",0.00", Total.ToDouble()));
    partes.push_back(rtl::Trim(InfAdFisco));
    return juntar(partes, Quebra);
}

std::string UnidadesProduto(int Modo, const std::vector<TUnidadeProduto>& Unidades, const std::string& Produto,
                            const std::string& Unidade, double Quantidade, const std::string& UnidadeTributavel) {
    if (Modo == 0) return {};
    const std::string unidade = rtl::Trim(Unidade), tributavel = rtl::Trim(UnidadeTributavel);
    double a = 0;
    bool achou = false;
    for (const TUnidadeProduto& u : Unidades)
        if (rtl::SameText(rtl::Trim(u.Unidade), unidade)) {
            a = u.Fator;
            achou = true;
            break;
        }
    // A sold unit that is missing or has factor 0 stops with an error, as every converted quantity
    // would otherwise come out as 0.
    if (!achou || a == 0)
        throw rtl::Exception(rtl::Format("Erro ao calcular fator unitário\r\n\r\nCód. Produto: %s\r\nUnidade: %s",
                                         {Produto, Unidade}));
    std::string r;
    for (const TUnidadeProduto& u : Unidades) {
        const std::string un = rtl::Trim(u.Unidade);
        // A unit without a factor has no quantity to show.
        if (u.Fator != 0) {
            const std::string q = rtl::FormatFloat(",0.###", a * Quantidade / u.Fator);
            std::string entrada;
            if (Modo == 1) entrada = un + "=" + q;
            else if (Modo == 2) entrada = "[*DT_PRD*]Qtde_aux=" + q + " [*DT_PRD_FIM*]";
            // The sold unit and the taxable unit are left out, so the result can be empty.
            if (!entrada.empty() && !rtl::SameText(un, unidade) && !rtl::SameText(un, tributavel))
                r = juntar({r, entrada}, ", ");
        }
        // Mode 2 looks at the first unit only, even when that one was skipped above, so the order
        // of Unidades decides what it shows.
        if (Modo == 2) break;
    }
    return r;
}

std::string FormatarTelefoneDestinatario(const std::string& Telefone, bool Separar) {
    const std::string t = rtl::Copy(Telefone, 1, 20);
    // Only exactly 20 digits count as two joined numbers; anything else is returned as it is, cut
    // to 20 characters.
    if (!Separar || t.size() != 20 || ManterCaracteres(t, "0123456789") != t) return t;
    // Keeps the first number only. The mask has room for 11 digits, so with 10 the last place is
    // filled with "_", which the loop turns into a trailing space.
    std::string r = ui::FormatMaskText("(99) 9999-99999;0;_", t.substr(0, 10));
    for (char& c : r)
        if (c == '_') c = ' ';
    return r;
}

std::string TextoServicoUnificado(const std::string& Mascara, db::TDataSet& Servicos) {
    return SubstituirMarcadores(Mascara, &Servicos);
}

}  // namespace quarv
