/*
 * Callers fill the block through the NovoRegistro methods, and writing then runs from
 * GravarRegistroM001 down to the child registers. List registers are appended by New, a child goes
 * to the most recent parent found by UltimoPai, and a register that occurs once is handed out as
 * the object already in the model. Call order is therefore part of the data: M100, M105, M105,
 * M100, M105 gives the first credit two bases and the second credit one. PIS and COFINS registers
 * of the same shape share a line writer and differ there by the register code passed in.
 */
#pragma once
// The writer of block M of the EFD-Contribuições file: the assessment of
// PIS/Pasep and COFINS. Every value comes from the model as the caller set
// it; the block decides only which registers are written (M200 and M600
// always with data, M211/M611 for cooperatives, M350 with a payroll) and the
// form of M210/M610 by layout version.
#include <vector>

#include "business/declarations/efd-contribuicoes/REZoEPCBloco_M_Class.h"
#include "business/declarations/efd-contribuicoes/REZoSped.h"

namespace quarv::efd {

class TBloco_M : public TBlocoComAbertura<TRegistroM001> {
public:
    TRegistroM001* RegistroM001() const { return FAbertura.get(); }
    TRegistroX990* RegistroM990() const { return FEncerramento.get(); }

    // Despite the name this creates nothing: it returns the same object as RegistroM001(), so a
    // second call keeps the values already set.
    TRegistroM001* NovoRegistroM001() { return FAbertura.get(); }
    TRegistroM100* NovoRegistroM100() { return FAbertura->RegistroM100.New(); }
    // UltimoPai raises rtl::Exception while there is no M100, before New runs, so a failed call
    // leaves the lists as they were.
    TRegistroM105* NovoRegistroM105() { return UltimoPai(FAbertura->RegistroM100, "M105", "M100")->RegistroM105.New(); }
    TRegistroM110* NovoRegistroM110() { return UltimoPai(FAbertura->RegistroM100, "M110", "M100")->RegistroM110.New(); }
    // M200 exists from the start and there is one per block; repeated calls return it, and its
    // M205 and M210 children need no earlier call to this method.
    TRegistroM200* NovoRegistroM200() { return FAbertura->RegistroM200.get(); }
    TRegistroM205* NovoRegistroM205() { return FAbertura->RegistroM200->RegistroM205.New(); }
    TRegistroM210* NovoRegistroM210() { return FAbertura->RegistroM200->RegistroM210.New(); }
    // Returns the single M211 that the latest M210 already owns. Calling it twice for one M210
    // edits the same record, and the call does not make the register appear in the file: that
    // depends on Cooperativa().
    TRegistroM211* NovoRegistroM211() {
        return UltimoPai(FAbertura->RegistroM200->RegistroM210, "M211", "M210")->RegistroM211.get();
    }
    TRegistroM220* NovoRegistroM220() {
        return UltimoPai(FAbertura->RegistroM200->RegistroM210, "M220", "M210")->RegistroM220.New();
    }
    // M300, M350 and the detail registers such as M115 and M225 have no method of this kind; they
    // are reached through the fields of their parent, for example
    // NovoRegistroM110()->RegistroM115.New().
    TRegistroM400* NovoRegistroM400() { return FAbertura->RegistroM400.New(); }
    TRegistroM410* NovoRegistroM410() { return UltimoPai(FAbertura->RegistroM400, "M410", "M400")->RegistroM410.New(); }
    TRegistroM500* NovoRegistroM500() { return FAbertura->RegistroM500.New(); }
    TRegistroM505* NovoRegistroM505() { return UltimoPai(FAbertura->RegistroM500, "M505", "M500")->RegistroM505.New(); }
    TRegistroM510* NovoRegistroM510() { return UltimoPai(FAbertura->RegistroM500, "M510", "M500")->RegistroM510.New(); }
    TRegistroM600* NovoRegistroM600() { return FAbertura->RegistroM600.get(); }
    TRegistroM605* NovoRegistroM605() { return FAbertura->RegistroM600->RegistroM605.New(); }
    TRegistroM610* NovoRegistroM610() { return FAbertura->RegistroM600->RegistroM610.New(); }
    TRegistroM611* NovoRegistroM611() {
        return UltimoPai(FAbertura->RegistroM600->RegistroM610, "M611", "M610")->RegistroM611.get();
    }
    TRegistroM620* NovoRegistroM620() {
        return UltimoPai(FAbertura->RegistroM600->RegistroM610, "M620", "M610")->RegistroM620.New();
    }
    TRegistroM800* NovoRegistroM800() { return FAbertura->RegistroM800.New(); }
    TRegistroM810* NovoRegistroM810() { return UltimoPai(FAbertura->RegistroM800, "M810", "M800")->RegistroM810.New(); }

    // Writes the children along with the opening line, so an invalid code deep in the tree, such
    // as a COD_CONT out of range in an M210, raises from this call. With IND_MOV at imSemDados the
    // filled children are left out and the block is just M001 and M990.
    void GravarRegistroM001();
    // Has to come last, since M990 carries the line count of the block with itself included: M001,
    // M200, M600 and M990 give 4.
    void GravarRegistroM990() { GravarX990(); }

    // Lines written per register. They describe a single run and are back at zero once the
    // component has saved the file, so they can't be read afterwards. A new register needs its
    // counter here and its handling in Entradas9900 and ZerarContadores.
    int QtdRegistrosM100 = 0, QtdRegistrosM105 = 0, QtdRegistrosM110 = 0, QtdRegistrosM115 = 0,
        QtdRegistrosM200 = 0, QtdRegistrosM205 = 0, QtdRegistrosM210 = 0, QtdRegistrosM211 = 0,
        QtdRegistrosM215 = 0, QtdRegistrosM220 = 0, QtdRegistrosM225 = 0, QtdRegistrosM230 = 0,
        QtdRegistrosM300 = 0, QtdRegistrosM350 = 0, QtdRegistrosM400 = 0, QtdRegistrosM410 = 0,
        QtdRegistrosM500 = 0, QtdRegistrosM505 = 0, QtdRegistrosM510 = 0, QtdRegistrosM515 = 0,
        QtdRegistrosM600 = 0, QtdRegistrosM605 = 0, QtdRegistrosM610 = 0, QtdRegistrosM611 = 0,
        QtdRegistrosM615 = 0, QtdRegistrosM620 = 0, QtdRegistrosM625 = 0, QtdRegistrosM630 = 0,
        QtdRegistrosM700 = 0, QtdRegistrosM800 = 0, QtdRegistrosM810 = 0;

    const char* Letra() const override { return "M"; }
    void GravarAbertura() override { GravarRegistroM001(); }
    // Supplies the block's share of the 9900 totals. A register that was not written gets no
    // entry, rather than one with a count of zero.
    void Entradas9900(std::vector<TEntrada9900>& Lista) const override;
    void ZerarContadores() override;

private:
    // The writers of the PIS registers and of their COFINS twins: each takes
    // the twin's register code and values in line order.
    void LinhaCredito(const char* Reg, const std::string& COD_CRED, uint8_t IND_CRED_ORI, const rtl::Variant& VL_BC,
                      const rtl::Variant& ALIQ, const rtl::Variant& QUANT_BC, const rtl::Variant& ALIQ_QUANT,
                      const rtl::Currency (&Valores)[5], uint8_t IND_DESC_CRED, const rtl::Variant& VL_CRED_DESC,
                      rtl::Currency SLD_CRED);
    // Bases holds the six base fields in the order of TRegistroM105, which TRegistroM505 repeats.
    // A Null among them keeps its empty place, so the later fields don't shift.
    void LinhaBaseCredito(const char* Reg, uint8_t NAT_BC_CRED, const std::string& CST,
                          const rtl::Variant (&Bases)[6], const std::string& DESC_CRED);
    void LinhaAjuste(const char* Reg, uint8_t IND_AJ, rtl::Currency VL_AJ, uint8_t COD_AJ, const std::string& NUM_DOC,
                     const std::string& DESCR_AJ, rtl::TDateTime DT_REF);
    // CstNulo travels beside the text so that the CST field can be left empty; an M115 whose
    // CST_PIS is still 33 is written that way.
    void LinhaDetalheAjuste(const char* Reg, rtl::Currency DET_VALOR_AJ, const std::string& CST, bool CstNulo,
                            rtl::Currency DET_BC_CRED, rtl::Currency DET_ALIQ, rtl::TDateTime DT_OPER_AJ,
                            const std::string& DESC_AJ, const std::string& COD_CTA, const std::string& INFO_COMPL);
    // The twelve totals must come in the declaration order of TRegistroM200 and TRegistroM600. The
    // array type rejects a longer list at compile time, but neither swapped values nor a shorter
    // braced list.
    void LinhaTotais(const char* Reg, const rtl::Currency (&Valores)[12]);
    void LinhaDebito(const char* Reg, const std::string& NUM_CAMPO, const std::string& COD_REC,
                     rtl::Currency VL_DEBITO);
    // The layout decides how much of this reaches the line: the M210 line has 13 fields in version
    // 004 and 16 from 005 on, counting the register code. Callers pass all five bases in either
    // case.
    void LinhaContribuicao(const char* Reg, TREZoCodCont COD_CONT, const rtl::Currency (&Bases)[5],
                           const rtl::Variant (&Aliquotas)[3], const rtl::Currency (&Valores)[3],
                           const rtl::Variant& VL_CONT_DIFER, const rtl::Variant& VL_CONT_DIFER_ANT,
                           rtl::Currency VL_CONT_PER);
    void LinhaCooperativa(const char* Reg, TREZoIndTipCoop IND_TIP_COOP, const rtl::Currency (&Valores)[4]);
    void LinhaAjusteBase(const char* Reg, uint8_t IND_AJ_BC, rtl::Currency VL_AJ_BC,
                         TREZoTabCodAjBaseCalcContrib COD_AJ_BC, const std::string& NUM_DOC,
                         const std::string& DESCR_AJ_BC, rtl::TDateTime DT_REF, const std::string& COD_CTA,
                         const std::string& CNPJ, const std::string& INFO_COMPL);
    void LinhaDiferimento(const char* Reg, const std::string& CNPJ, const rtl::Currency (&Valores)[4],
                          const std::string& COD_CRED);
    void LinhaDiferida(const char* Reg, TREZoCodCont COD_CONT, rtl::Currency VL_CONT_APUR_DIFER,
                       uint8_t NAT_CRED_DESC, rtl::Currency VL_CRED_DESC_DIFER, rtl::Currency VL_CONT_DIFER_ANT,
                       const std::string& PER_APUR, rtl::TDateTime DT_RECEB);
    // Serves four registers, since M400/M800 and M410/M810 have the same shape. Codigo is the CST
    // text for the first pair and NAT_REC for the second.
    void LinhaReceita(const char* Reg, const std::string& Codigo, rtl::Currency Valor, const std::string& COD_CTA,
                      const std::string& DESC_COMPL);

    void GravarRegistroM100();
    void GravarRegistroM200();
    void GravarRegistroM300();
    void GravarRegistroM350();
    void GravarRegistroM400();
    void GravarRegistroM500();
    void GravarRegistroM600();
    void GravarRegistroM700();
    void GravarRegistroM800();
    // M211/M611 follow each M210/M610 only for cooperatives (IND_NAT_PJ "01").
    bool Cooperativa() const;
};

}  // namespace quarv::efd
