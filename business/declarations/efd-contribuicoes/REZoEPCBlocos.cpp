#include "business/declarations/efd-contribuicoes/REZoEPCBlocos.h"

#include <charconv>

#include "business/declarations/efd-contribuicoes/REZoTXTUtils.h"
#include "platform/rtl/Format.h"

using namespace rtl;

namespace quarv::efd {

const std::string_view TabIndProc[4] = {"1", "3", "9", ""};

void ErroSemPai(const char* Registro, const char* Pai) {
    throw Exception(std::string("O registro ") + Registro + " deve ser filho do registro " + Pai +
                    ", e não existe nenhum " + Pai + " pai!");
}

namespace {
template <size_t N>
std::string PorPosicao(const std::string_view (&Tabela)[N], uint8_t Valor, const char* Tipo) {
    if (Valor >= N) throw Exception(std::string("Valor informado inválido para ser convertido em ") + Tipo);
    return std::string(Tabela[Valor]);
}
template <size_t N>
std::string PorPosicaoOuVazio(const std::string_view (&Tabela)[N], uint8_t Valor) {
    return Valor < N ? std::string(Tabela[Valor]) : std::string();
}
template <size_t N>
int Posicao(const std::string_view (&Tabela)[N], std::string_view Texto) {
    for (size_t i = 0; i < N; ++i)
        if (Tabela[i] == Texto) return static_cast<int>(i);
    return -1;
}
template <class Tabela>
uint8_t PosicaoNaTabela(const Tabela& t, std::string_view Texto, uint8_t SeNaoAchar) {
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == Texto) return static_cast<uint8_t>(i);
    return SeNaoAchar;
}
bool Inteiro(std::string_view Texto, int64_t& Valor) {
    const std::string_view t = Texto;
    if (t.empty()) return false;
    const char* fim = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data() + (t[0] == '+' ? 1 : 0), fim, Valor);
    return ec == std::errc() && p == fim;
}
std::string DoisDigitos(uint8_t Valor) { return Format("%.2d", {static_cast<int>(Valor)}); }

constexpr std::string_view CodVer[] = {"001", "002", "002", "003", "004", "005", "006"};
constexpr std::string_view CodSitF[] = {"00", "02", "99"};
constexpr std::string_view CodCont[] = {"01", "02", "03", "04", "31", "32", "51",
                                        "52", "53", "54", "70", "71", "72", "99"};
constexpr std::string_view IndTipCoop[] = {"01", "02", "03", "04", "05", "06", "99"};
constexpr std::string_view CodAjBc[] = {"01", "02", "21", "41", "42"};
constexpr std::string_view IndAprop[] = {"01", "02", "03"};
constexpr std::string_view CodAj[] = {"01", "02", "03", "04", "05", "06"};
constexpr std::string_view NatCC[] = {"01", "02", "03", "04", "05", "09"};
constexpr std::string_view IndFrt[] = {"0", "1", "2", "3", "4", "9", ""};
constexpr std::string_view IndOrigCred[] = {"0", "1", ""};
constexpr std::string_view IdentBemImob[] = {"01", "03", "04", "05", "06", "99"};
constexpr std::string_view IndUtilBemImob[] = {"1", "2", "3", "9"};
constexpr std::string_view IndNrParc[] = {"1", "2", "3", "4", "5", "9"};
constexpr std::string_view IndProc[] = {"1", "3", "9"};
}  // namespace

std::string CodVerParaTexto(TREZoCodVer Valor) { return PorPosicao(CodVer, static_cast<uint8_t>(Valor), "TREZoCodVer"); }
std::string CodSitFParaTexto(TREZoCodSitF Valor) {
    return PorPosicao(CodSitF, static_cast<uint8_t>(Valor), "TREZoCodSitF");
}
std::string CodContParaTexto(TREZoCodCont Valor) {
    return PorPosicao(CodCont, static_cast<uint8_t>(Valor), "TREZoCodCont");
}
TREZoCodCont TextoParaCodCont(std::string_view Texto) {
    const int i = Posicao(CodCont, Texto);
    if (i < 0)
        throw Exception(Format("Valor informado [%s] deve estar entre (01,02,03,04,31,32,51,52,53,54,70,71,72 ou 99)",
                               {Texto}));
    return static_cast<TREZoCodCont>(i);
}
std::string IndTipCoopParaTexto(TREZoIndTipCoop Valor) {
    return PorPosicao(IndTipCoop, static_cast<uint8_t>(Valor), "TREZoIndTipCoop");
}
TREZoIndTipCoop TextoParaIndTipCoop(std::string_view Texto) {
    const int i = Posicao(IndTipCoop, Texto);
    if (i < 0) throw Exception(Format("Valor informado [%s] deve estar entre (01,02,03,04,05,06 ou 99)", {Texto}));
    return static_cast<TREZoIndTipCoop>(i);
}
std::string CodAjBaseCalcParaTexto(TREZoTabCodAjBaseCalcContrib Valor) {
    return PorPosicao(CodAjBc, static_cast<uint8_t>(Valor), "TREZoTabCodAjBaseCalcContrib");
}
std::string IndAproAjusteParaTexto(TREZoIndicadorApropAjuste Valor) {
    return PorPosicao(IndAprop, static_cast<uint8_t>(Valor), "TREZoIndicadorApropAjuste");
}
uint8_t TextoParaCodAj(std::string_view Texto) {
    const int i = Posicao(CodAj, Texto);
    if (i < 0) throw Exception(Format("Valor informado [%s] deve estar entre (01,02,03,04,05 e 06)", {Texto}));
    return static_cast<uint8_t>(i);
}
uint8_t TextoParaNatCC(std::string_view Texto) {
    const int i = Posicao(NatCC, Texto);
    if (i < 0) throw Exception(Format("Valor informado [%s] deve estar entre (01,02,03,04,05 e 09)", {Texto}));
    return static_cast<uint8_t>(i);
}
uint8_t TextoParaIndNatFrt(std::string_view Texto) {
    constexpr std::string_view t[] = {"0", "1", "2", "3", "4", "5"};
    const int i = Posicao(t, Texto);
    return i < 0 ? 6 : static_cast<uint8_t>(i);
}
uint8_t TextoParaIndNatPJ(std::string_view Texto) {
    int64_t v = 0;
    return Inteiro(Texto, v) ? static_cast<uint8_t>(v) : 0;
}
uint8_t TextoParaNatBcCred(std::string_view Texto) {
    if (Texto.empty()) return 0;
    int64_t v = 0;
    return Inteiro(Texto, v) ? static_cast<uint8_t>(v) : 1;
}
std::string NatBcCredParaTexto(uint8_t Valor) { return Valor == 0 ? std::string() : DoisDigitos(Valor); }
std::string CodSitParaTexto(uint8_t Valor) { return DoisDigitos(Valor); }
std::string IndOperParaTexto(uint8_t Valor) { return std::to_string(Valor); }
std::string IndOperF100ParaTexto(uint8_t Valor) { return std::to_string(Valor); }
std::string IndAjBcParaTexto(uint8_t Valor) { return std::to_string(Valor); }
std::string IndFrtParaTexto(uint8_t Valor) { return Valor < 7 ? std::string(IndFrt[Valor]) : std::to_string(Valor); }
std::string IndOrigCredParaTexto(uint8_t Valor) {
    return Valor < 3 ? std::string(IndOrigCred[Valor]) : std::to_string(Valor);
}
std::string IdentBemImobParaTexto(uint8_t Valor) { return PorPosicaoOuVazio(IdentBemImob, Valor); }
std::string IndUtilBemImobParaTexto(uint8_t Valor) { return PorPosicaoOuVazio(IndUtilBemImob, Valor); }
std::string IndNrParcParaTexto(uint8_t Valor) { return PorPosicaoOuVazio(IndNrParc, Valor); }
std::string IndProcParaTexto(uint8_t Valor) { return PorPosicaoOuVazio(IndProc, Valor); }
const char* ZeroOuUmParaTexto(uint8_t Valor) { return Valor == 0 ? "0" : Valor == 1 ? "1" : ""; }

namespace {
template <class Tabela>
std::string Entrada(const Tabela& t, uint8_t Valor) {
    return Valor < t.size() ? std::string(t[Valor]) : std::string();
}
}  // namespace
std::string CstPisParaTexto(uint8_t Valor) { return Entrada(TabCstPis, Valor); }
std::string CstCofinsParaTexto(uint8_t Valor) { return Entrada(TabCstCofins, Valor); }
std::string CstIcmsParaTexto(uint8_t Valor) { return Entrada(TabCstIcms, Valor); }
std::string CstIpiParaTexto(uint8_t Valor) { return Entrada(TabCstIpi, Valor); }
std::string CstPisCofinsI100ParaTexto(uint8_t Valor) { return Entrada(TabCstPisCofinsI100, Valor); }
uint8_t TextoParaCstPis(std::string_view Texto) { return PosicaoNaTabela(TabCstPis, Texto, 33); }
uint8_t TextoParaCstCofins(std::string_view Texto) { return PosicaoNaTabela(TabCstCofins, Texto, 33); }
uint8_t TextoParaCstIcms(std::string_view Texto) { return PosicaoNaTabela(TabCstIcms, Texto, 0); }
uint8_t TextoParaCstIpi(std::string_view Texto) { return PosicaoNaTabela(TabCstIpi, Texto, 14); }

}  // namespace quarv::efd
