#pragma once
// TMDFeR: fills a manifest tree (TMDFe) from the XML of an MDF-e, bare or
// inside mdfeProc, through the grouped-tag reader: the groups in the layout's
// order, each value converted by its field's kind, nothing validated.
// Absent groups leave the tree as it was; inside a group that is present
// every field listed is assigned, and every list is cleared before it is
// filled, so reading twice gives the same lists. Layout 3.00 rules apply
// from versao 3 on.
//
// Rules worth knowing: a vehicle's UF is its own child element, never its
// owner's; a transport unit's qtdRat is its own child, never one of its cargo
// units'; veicPrincipal stands for a missing veicTracao.
#include <string>

#include "fiscal/dfe/pcnLeitor.h"
#include "fiscal/mdfe/REZoMDFeClasses.h"

namespace quarv::mdfe {

class TMDFeR {
public:
    explicit TMDFeR(TMDFe& mdfe) : MDFe(mdfe) {}

    TLeitor Leitor;
    TMDFe& MDFe;

    // Reads Leitor's text into MDFe; raises EREZoDFeException "Não encontrei
    // o atributo: Id" / "...: versao" and the conversion errors of invalid
    // values (the tree keeps what was read up to there).
    bool LerXml();
    bool LerXml(std::string texto) {
        Leitor.SetArquivo(std::move(texto));
        return LerXml();
    }

private:
    void LerIde();
    void LerEmit();
    void LerRodo();
    void LerProp(Tprop& p, int nivel);
    void LerModais();
    void LerInfDoc();
    void LerUnidades(TinfUnidTranspCTeCollection& lista, int nivel);
    void LerPeri(TPeriCTeCollection& lista, int nivel);
    void LerFinais();
    bool V3() const { return MDFe.infMDFe.versao >= 3; }
};

}  // namespace quarv::mdfe
