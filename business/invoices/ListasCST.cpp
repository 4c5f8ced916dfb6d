/*
 * Builds the pick lists of tax situation codes for PIS, COFINS, CSOSN, ICMS and IPI as vectors of
 * strings, from constant tables private to this unit. The PIS and COFINS lists share one builder
 * that walks the same tables and swaps in a few COFINS texts, while the CSOSN and ICMS lists can
 * put an origin digit and its text before the code. The public functions return a fresh vector by
 * value and keep no state, so they can be called in any order. Thin wrappers fix the flags for
 * particular uses, and the last function hands three of the lists to the notes interface as
 * callbacks.
 */
#include "business/invoices/ListasCST.h"

#include <iterator>
#include <string_view>

#include "framework/InterfacesNotasFiscais.h"

namespace quarv {

namespace {

// Codes are text, not numbers, because their leading zeros are part of what the lists show ("01").
// Both pointers refer to string literals, so the tables own nothing and stay valid for the whole
// run.
struct TCodigo {
    const char* codigo;
    const char* descricao;
};

// The PIS situation table; COFINS spells four descriptions its own way.
constexpr TCodigo CSTSaida[] = {
    {"01", "Operação Tributável com Alíquota Básica"},
    {"02", "Operação Tributável com Alíquota Diferenciada"},
    {"03", "Operação Tributável com Alíquota por Unidade de Medida de Produto"},
    {"04", "Operação Tributável Monofásica - Revenda a Alíquota Zero"},
    {"05", "Operação Tributável por Substituição Tributária"},
    {"06", "Operação Tributável a Alíquota zero"},
    {"07", "Operação Isenta da Contribuição"},
    {"08", "Operação sem Incidência da Contribuição"},
    {"09", "Operação com Suspensão da Contribuição"},
    {"49", "Outras Operações de Saída"}};
// Appended after the exit codes, and only when entries are asked for. 99 sits here, so a list
// without entries ends at 49 and does not offer it.
constexpr TCodigo CSTEntrada[] = {
    {"50", "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Tributada no Mercado Interno"},
    {"51", "Operação com Direito a Crédito – Vinculada Exclusivamente a Receita Não Tributada no Mercado Interno"},
    {"52", "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita de Exportação"},
    {"53", "Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno"},
    {"54", "Operação com Direito a Crédito - Vinculada a Receitas Tributadas no Mercado Interno e de Exportação"},
    {"55", "Operação com Direito a Crédito - Vinculada a Receitas Não-Tributadas no Mercado Interno e de "
           "Exportação"},
    {"56", "Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno, "
           "e de Exportação"},
    {"60", "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Tributada no Mercado "
           "Interno"},
    {"61", "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Não-Tributada no Mercado "
           "Interno"},
    {"62", "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita de Exportação"},
    {"63", "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado "
           "Interno"},
    {"64", "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas no Mercado Interno e de "
           "Exportação"},
    {"65", "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Não-Tributadas no Mercado Interno e de "
           "Exportação"},
    {"66", "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado "
           "Interno, e de Exportação"},
    {"67", "Crédito Presumido - Outras Operações"},
    {"70", "Operação de Aquisição sem Direito a Crédito"},
    {"71", "Operação de Aquisição com Isenção"},
    {"72", "Operação de Aquisição com Suspensão"},
    {"73", "Operação de Aquisição a Alíquota Zero"},
    {"74", "Operação de Aquisição sem Incidência da Contribuição"},
    {"75", "Operação de Aquisição por Substituição Tributária"},
    {"98", "Outras Operações de Entrada"},
    {"99", "Outras Operações"}};
// Overrides looked up by code, so their order is free, but a code must also be in one of the
// shared tables to have any effect. These four are all entry codes: without entries the PIS and
// COFINS lists come out identical.
constexpr TCodigo COFINSProprios[] = {
    {"51", "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Não-Tributada no Mercado Interno"},
    {"55", "Operação com Direito a Crédito - Vinculada a Receitas Não Tributadas no Mercado Interno e de "
           "Exportação"},
    {"56", "Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno e "
           "de Exportação"},
    {"66", "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado "
           "Interno e de Exportação"}};
// Three-digit codes, used alone or with an origin digit in front, which makes them four digits
// long.
constexpr TCodigo CSOSN[] = {
    {"101", "Tributada pelo Simples Nacional com permissão de crédito"},
    {"102", "Tributada pelo Simples Nacional sem permissão de crédito"},
    {"103", "Isenção do ICMS no Simples Nacional para faixa de receita bruta"},
    {"201", "Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por substituição "
            "tributária"},
    {"202", "Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por substituição "
            "tributária"},
    {"203", "Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança do ICMS por "
            "substituição tributária"},
    {"300", "Imune"},
    {"400", "Não tributada pelo Simples Nacional"},
    {"500", "ICMS cobrado anteriormente por substituição tributária (substituído) ou por antecipação"},
    {"900", "Outros"}};
// The ICMS CSTs in the lists' order; true marks the single-phase fuel codes.
struct TCodigoICMS {
    const char* codigo;
    // Decides what remains when ListaCSTICMS is not asked for all codes: 02, 15, 53 and 61.
    bool monofasico;
    const char* descricao;
};
constexpr TCodigoICMS CSTICMS[] = {
    {"00", false, "Tributada integralmente"},
    {"02", true, "Tributação monofásica própria sobre combustíveis"},
    {"10", false, "Tributada e com cobrança do ICMS por substituição tributária"},
    {"15", true, "Tributação monofásica própria e com responsabilidade pela retenção sobre combustíveis"},
    {"20", false, "Com redução de base de cálculo"},
    {"30", false, "Isenta ou não tributada e com cobrança do ICMS por substituição tributária"},
    {"40", false, "Isenta"},
    {"41", false, "Não tributada"},
    {"50", false, "Suspensão"},
    {"51", false, "Diferimento"},
    {"53", true, "Tributação monofásica sobre combustíveis com recolhimento diferido"},
    {"60", false, "ICMS cobrado anteriormente por substituição tributária"},
    {"61", true, "Tributação monofásica sobre combustíveis cobrada anteriormente"},
    {"70", false, "Com redução de base de cálculo e cobrança do ICMS por substituição tributária"},
    {"90", false, "Outras"}};
// The position is the origin digit, so entries must not be reordered, and the loops from 0 to 8
// rely on there being exactly nine. Several texts are split over two adjacent literals; the commas
// alone separate entries, and a lost one would merge two origins and shift those after it.
constexpr const char* Origens[] = {
    "Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8",
    "Estrangeira - Importação direta, exceto a indicada no código 6",
    "Estrangeira - Adquirida no mercado interno, exceto a indicada no código 7",
    "Nacional, mercadoria ou bem com Conteúdo de Importação superior a 40% (quarenta por cento) e inferior ou "
    "igual a 70% (setenta por cento)",
    "Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos básicos de que tratam o "
    "Decreto-Lei nº 288/67, e as Leis nºs 8.248/91, 8.387/91, 10.176/01 e 11.484/07",
    "Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%",
    "Estrangeira - Importação direta, sem similar nacional, constante em lista da Resolução CAMEX nº 79/2012 e gás "
    "natural",
    "Estrangeira - Adquirida no mercado interno, sem similar nacional, constante em lista da Resolução CAMEX nº "
    "79/2012 e gás natural",
    "Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70% (setenta por cento)"};
// Code and text are already joined here, so this list has no codes-only form.
constexpr const char* CSTIPI[] = {
    "00 - Entrada com recuperação de crédito", "01 - Entrada tributada com alíquota zero", "02 - Entrada isenta",
    "03 - Entrada não-tributada",              "04 - Entrada imune",                       "05 - Entrada com suspensão",
    "49 - Outras entradas",                    "50 - Saída tributada",
    "51 - Saída tributada com alíquota zero",  "52 - Saída isenta",                        "53 - Saída não-tributada",
    "54 - Saída imune",                        "55 - Saída com suspensão",                 "99 - Outras saídas"};

std::string entrada(const char* codigo, const char* descricao, bool soCodigos) {
    return soCodigos ? std::string(codigo) : std::string(codigo) + " - " + descricao;
}

// Appends to r without clearing it, so callers can put a blank first and chain tables. The array
// size N is deduced, so a table can grow without a count to update.
template <size_t N>
void adicionar(std::vector<std::string>& r, const TCodigo (&t)[N], bool soCodigos, bool cofins = false) {
    for (const TCodigo& c : t) {
        const char* descricao = c.descricao;
        // The override is searched for anew with each code, and a code without one keeps the
        // shared text. For 55 the COFINS wording replaces the PIS one; 50 finds no match and stays
        // as it is.
        if (cofins)
            for (const TCodigo& p : COFINSProprios)
                if (std::string_view(p.codigo) == c.codigo) descricao = p.descricao;
        // With codes only, the description is dropped, so an override chosen above makes no
        // difference.
        r.push_back(entrada(c.codigo, descricao, soCodigos));
    }
}

std::vector<std::string> listaCST(bool incluirEntradas, bool brancoPrimeiro, bool soCodigos, bool cofins) {
    std::vector<std::string> r;
    // The blank is an empty string even in a codes-only list, and it moves the codes one position
    // down: "01" is then at index 1.
    if (brancoPrimeiro) r.emplace_back();
    adicionar(r, CSTSaida, soCodigos, cofins);
    // Exit codes come first, giving 10 entries without the entry codes and 33 with them, plus the
    // blank if asked for.
    if (incluirEntradas) adicionar(r, CSTEntrada, soCodigos, cofins);
    return r;
}

}  // namespace

std::vector<std::string> ListaCSTPIS(bool IncluirEntradas, bool BrancoPrimeiro, bool SoCodigos) {
    return listaCST(IncluirEntradas, BrancoPrimeiro, SoCodigos, false);
}
std::vector<std::string> ListaCSTCOFINS(bool IncluirEntradas, bool BrancoPrimeiro, bool SoCodigos) {
    return listaCST(IncluirEntradas, BrancoPrimeiro, SoCodigos, true);
}
// With two arguments the second means codes only, whereas in the three-argument form the second is
// the leading blank. Dropping or adding an argument at a call therefore changes its meaning
// without a compile error.
std::vector<std::string> ListaCSTPIS(bool IncluirEntradas, bool SoCodigos) {
    return ListaCSTPIS(IncluirEntradas, false, SoCodigos);
}
std::vector<std::string> ListaCSTCOFINS(bool IncluirEntradas, bool SoCodigos) {
    return ListaCSTCOFINS(IncluirEntradas, false, SoCodigos);
}

std::vector<std::string> ListaCSOSN(bool ComOrigem, bool BrancoPrimeiro, bool SoCodigos) {
    std::vector<std::string> r;
    if (BrancoPrimeiro) r.emplace_back();
    if (!ComOrigem) {
        adicionar(r, CSOSN, SoCodigos);
        return r;
    }
    // Origin is the outer loop, so the ten codes of origin 0 come before those of origin 1, 90
    // entries in all. Origin 1 with code 102 gives "1102", followed by the origin's text and the
    // code's text.
    for (int o = 0; o <= 8; ++o)
        for (const TCodigo& c : CSOSN) {
            const std::string codigo = std::to_string(o) + c.codigo;
            r.push_back(SoCodigos ? codigo : codigo + " - " + Origens[o] + " - " + c.descricao);
        }
    return r;
}
std::vector<std::string> ListaCSOSN(bool SoCodigos) { return ListaCSOSN(false, false, SoCodigos); }

// Always carries the origin digit and the descriptions: origin 0 with code 10 starts as "010 - ".
// All codes give 9 x 15 = 135 entries, the single-phase ones alone 9 x 4 = 36.
std::vector<std::string> ListaCSTICMS(bool TodosCodigos) {
    std::vector<std::string> r;
    for (int o = 0; o <= 8; ++o)
        for (const TCodigoICMS& c : CSTICMS)
            if (TodosCodigos || c.monofasico)
                r.push_back(std::to_string(o) + c.codigo + " - " + Origens[o] + " - " + c.descricao);
    return r;
}

std::vector<std::string> ListaCSTIPI() { return {std::begin(CSTIPI), std::end(CSTIPI)}; }

// The 90 CSOSN entries with origin come first, then the 36 single-phase ICMS ones, with no blank.
// The two groups can be told apart by code length, four digits against three.
std::vector<std::string> ListaCSTCSOSN() {
    std::vector<std::string> r = ListaCSOSN(true, false, false);
    // The temporary vector lives until the loop ends, so its strings can be moved out instead of
    // copied.
    for (std::string& s : ListaCSTICMS(false)) r.push_back(std::move(s));
    return r;
}

// Of these four item lists, only this one starts with a blank; code that works by index must allow
// for that shift.
std::vector<std::string> ListaCSOSNItens() { return ListaCSOSN(true, true, false); }
std::vector<std::string> ListaCSTICMSItens() { return ListaCSTICMS(true); }
std::vector<std::string> ListaCSTPISItens() { return ListaCSTPIS(true, false, false); }
std::vector<std::string> ListaCSTCOFINSItens() { return ListaCSTCOFINS(true, false, false); }

// The product screen's lists start with an empty choice (a code cleared).
void RegistrarListasCSTNotasFiscais() {
    // The callbacks capture nothing and build their list anew at each call. They pass all three
    // arguments to reach the overloads that take the blank flag, and the CSOSN list is given
    // without the origin digit.
    RegistrarListasCST([](bool e, bool c) { return ListaCSTPIS(e, true, c); },
                       [](bool e, bool c) { return ListaCSTCOFINS(e, true, c); },
                       [](bool c) { return ListaCSOSN(false, true, c); });
}

}  // namespace quarv
