#pragma once
// The coded fields of the EFD-Contribuições registers: the enumerations the
// model holds, their conversions to the layout's codes and back, the base of
// the opening registers (TOpenBlocos) and the owning register lists.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exception.h"

namespace quarv::efd {

// Movement of a block: 0 the block has data, 1 it has none.
enum class TREZoIndMov : uint8_t { imComDados, imSemDados };

// The opening register of every block (0001, A001 … 1001, 9001).
class TOpenBlocos {
public:
    virtual ~TOpenBlocos() = default;
    TREZoIndMov IND_MOV = TREZoIndMov::imComDados;
};

// Layout version of 0000 COD_VER (positions 1 and 2 are both "002").
enum class TREZoCodVer : uint8_t { cvVersao001, cvVersao002, cvVersao002b, cvVersao003, cvVersao004, cvVersao005,
                                   cvVersao006 };
// Situation of 1900 COD_SIT: "00" regular, "02" cancelled, "99" other.
enum class TREZoCodSitF : uint8_t { csfRegular, csfCancelado, csfOutros };
// Contribution code of M210/M610 COD_CONT.
enum class TREZoCodCont : uint8_t { ccNaoAcumAliqBasica, ccNaoAcumAliqDiferenciada, ccNaoAcumAliqUnidProduto,
                                    ccNaoAcumAliqBasicaAtivImob, ccApuradaPorST, ccApuradaPorSTManaus,
                                    ccAcumAliqBasica, ccAcumAliqDiferenciada, ccAcumAliqUnidProduto,
                                    ccAcumAliqBasicaAtivImob, ccAtividadeImobiliaria, ccRetencaoNaoAcum,
                                    ccRetencaoAcum, ccOutras };
// Cooperative kind of M211/M611 IND_TIP_COOP.
enum class TREZoIndTipCoop : uint8_t { itcProdAgropecuaria, itcConsumo, itcCredito, itcEletRural,
                                       itcTransCargas, itcMedicos, itcOutras };
// Base adjustment of M215/M615 COD_AJ_BC and 1050.
enum class TREZoTabCodAjBaseCalcContrib : uint8_t { cabVendasCanceladas, cabDevolucoes, cabICMSRecolhido,
                                                    cabDeducaoAtivImob, cabOutras };
// Appropriation of 1050 IND_APROP.
enum class TREZoIndicadorApropAjuste : uint8_t { iaaReferenteAPISCofins, iaaUnicamentePIS,
                                                 iaaUnicamenteCofins };

// Origin of a referenced process, by position: "1" federal court, "3" federal
// revenue, "9" other, then empty.
extern const std::string_view TabIndProc[4];

std::string CodVerParaTexto(TREZoCodVer Valor);
std::string CodSitFParaTexto(TREZoCodSitF Valor);
std::string CodContParaTexto(TREZoCodCont Valor);
TREZoCodCont TextoParaCodCont(std::string_view Texto);
std::string IndTipCoopParaTexto(TREZoIndTipCoop Valor);
TREZoIndTipCoop TextoParaIndTipCoop(std::string_view Texto);
std::string CodAjBaseCalcParaTexto(TREZoTabCodAjBaseCalcContrib Valor);
std::string IndAproAjusteParaTexto(TREZoIndicadorApropAjuste Valor);
uint8_t TextoParaCodAj(std::string_view Texto);
uint8_t TextoParaNatCC(std::string_view Texto);
uint8_t TextoParaIndNatFrt(std::string_view Texto);
uint8_t TextoParaIndNatPJ(std::string_view Texto);
uint8_t TextoParaNatBcCred(std::string_view Texto);
std::string NatBcCredParaTexto(uint8_t Valor);
std::string CodSitParaTexto(uint8_t Valor);
std::string IndOperParaTexto(uint8_t Valor);
std::string IndOperF100ParaTexto(uint8_t Valor);
std::string IndAjBcParaTexto(uint8_t Valor);
std::string IndFrtParaTexto(uint8_t Valor);
std::string IndOrigCredParaTexto(uint8_t Valor);
std::string IdentBemImobParaTexto(uint8_t Valor);
std::string IndUtilBemImobParaTexto(uint8_t Valor);
std::string IndNrParcParaTexto(uint8_t Valor);
std::string IndProcParaTexto(uint8_t Valor);
// An indicator of two values: 0 "0", 1 "1", anything else empty.
const char* ZeroOuUmParaTexto(uint8_t Valor);
std::string CstPisParaTexto(uint8_t Valor);
std::string CstCofinsParaTexto(uint8_t Valor);
std::string CstIcmsParaTexto(uint8_t Valor);
std::string CstIpiParaTexto(uint8_t Valor);
std::string CstPisCofinsI100ParaTexto(uint8_t Valor);
uint8_t TextoParaCstPis(std::string_view Texto);
uint8_t TextoParaCstCofins(std::string_view Texto);
uint8_t TextoParaCstIcms(std::string_view Texto);
uint8_t TextoParaCstIpi(std::string_view Texto);

// A referenced process (C111, C188, D111, D209, F111 …): its number and
// its origin, by position in TabIndProc.
struct TRegistroProcesso {
    std::string NUM_PROC;
    uint8_t IND_PROC = 0;
};

// An owning list of registers: New creates an item, appends it and returns it.
template <class T>
class TListaRegistros {
public:
    T* New() {
        FItens.push_back(std::make_unique<T>());
        return FItens.back().get();
    }
    int Count() const { return static_cast<int>(FItens.size()); }
    bool Vazia() const { return FItens.empty(); }
    T* Items(int Indice) const { return FItens.at(static_cast<size_t>(Indice)).get(); }
    T* operator[](int Indice) const { return Items(Indice); }
    // The last item; nullptr when the list is empty.
    T* Ultimo() const { return FItens.empty() ? nullptr : FItens.back().get(); }
    void Clear() { FItens.clear(); }
    auto begin() const { return FItens.begin(); }
    auto end() const { return FItens.end(); }

private:
    std::vector<std::unique_ptr<T>> FItens;
};

// Raises "O registro X deve ser filho do registro P, e não existe nenhum P pai!".
[[noreturn]] void ErroSemPai(const char* Registro, const char* Pai);
// The last item of a parent list, for a child register about to be created
// under it; raises ErroSemPai when the list is empty.
template <class T>
T* UltimoPai(const TListaRegistros<T>& Lista, const char* Registro, const char* Pai) {
    T* r = Lista.Ultimo();
    if (!r) ErroSemPai(Registro, Pai);
    return r;
}

}  // namespace quarv::efd
