#pragma once
// TNFeR: fills an NF-e document model (TNFe) from the XML of an NF-e or
// NFC-e, alone or inside nfeProc, through the grouped-tag reader: the fixed
// sequence of group reads of the layout, each value converted by its field's
// type, nothing validated. Absent groups leave the model as it was; inside a
// group that is present every field listed is assigned. The reader does not
// clear the model first (the caller gives a fresh one); collections are
// cleared before they are filled.
//
// Rules worth knowing: cNF 0 reads as -2 (writing again keeps the code 0);
// cPais 0 of the issuer and recipient addresses reads as 1058 and an empty
// xPais as "BRASIL"; without dest, indIEDest is inNaoContribuinte; the
// note's groups are taken from its (first) infNFe alone, the signature and
// infNFeSupl from the NFe around it, protNFe from the whole document; a
// decimal that is not a number, or is negative, raises; the ICMS fields
// come from the whole ICMS group, CST 10/90 becoming the partition and 41/60
// the repass codes by the inner group; the IPI situation defaults by tpNF;
// field tags match without regard to case, group tags with case. Every item
// is read from its own det element (an nItem written with leading zeros
// included).
#include "fiscal/dfe/pcnLeitor.h"
#include "fiscal/nfe/pcnNFe.h"

namespace quarv {

class TNFeR {
public:
    explicit TNFeR(TNFe& nfe) : NFe(nfe) {}

    TLeitor Leitor;
    TNFe& NFe;

    // Reads Leitor's text into NFe; raises EREZoDFeException "Não encontrei o
    // atributo: Id" / "...: versao" and the conversion errors of invalid
    // values (the model keeps what was read up to there).
    bool LerXml();
    // Sets the text and reads it.
    bool LerXml(std::string texto) {
        Leitor.SetArquivo(std::move(texto));
        return LerXml();
    }

private:
    void LerIde();
    void LerEmit();
    void LerDest();
    void LerLocal(TLocal& local, std::string_view tag);
    void LerDet();
    void LerItem(TDetCollectionItem& det);
    void LerProd(TProd& p);
    void LerImposto(TImposto& imp);
    void LerICMS(TICMS& icms);
    void LerTotal();
    void LerTransp();
    void LerCobrEPag();
    void LerFinais();

    double V() const { return NFe.infNFe.Versao; }
};

}  // namespace quarv
