#pragma once
// TCTeR: fills a transport-document tree (TCTe) from the XML of a CT-e,
// CT-e OS, GTV-e or simplified CT-e, bare or inside its processed wrapper,
// through the grouped-tag reader: the groups of the document type in the
// layout's order, each value converted by its field's kind, nothing
// validated. Absent groups leave the tree as it was; inside a group that is
// present every field listed is assigned, and every list is cleared before
// it is filled, so reading twice gives the same lists.
//
// Rules worth knowing: the document type is chosen from ide.tpCTe and
// ide.mod after ide is read; an ICMS group counts only with its own CST
// ("00" for ICMS00 and so on; ICMSOutraUF with "90"); a toma4 group names
// the taker in toma03 as well; the transport unit's qtdRat is its own child,
// never one of its cargo units'.
#include <string>

#include "fiscal/cte/REZoCTeClasses.h"
#include "fiscal/dfe/pcnLeitor.h"

namespace quarv::cte {

class TCTeR {
public:
    explicit TCTeR(TCTe& cte) : CTe(cte) {}

    TLeitor Leitor;
    TCTe& CTe;
    TVersaoCTe VersaoDF = ve200;

    // Reads Leitor's text into CTe; raises EREZoDFeException "Não encontrei o
    // atributo: Id" / "...: versao" and the conversion errors of invalid
    // values (the tree keeps what was read up to there).
    bool LerXml();
    // Sets the text and reads it.
    bool LerXml(std::string texto) {
        Leitor.SetArquivo(std::move(texto));
        return LerXml();
    }

private:
    void LerIde();
    void LerEndereco(TEndereco& e);
    void LerCompl();
    void LerEmit();
    void LerToma();
    void LerRem();
    void LerExped();
    void LerReceb();
    void LerDest();
    void LerVPrest();
    void LerComp(TCompCollection& lista, int nivel);
    void LerImp();
    void LerInfCTeNorm();
    void LerInfCarga(TInfCarga& carga, int nivel);
    void LerUnidades(TinfUnidCargaCollection& cargas, TinfUnidTranspCollection& transportes, int nivel);
    void LerUnidadesCarga(TinfUnidCargaCollection& cargas, int nivel);
    void LerInfNFe(TInfNFeCollection& lista, int nivel);
    void LerRodo(TRodo& rodo);
    void LerRodoOS();
    void LerAereo(TAereo& aereo);
    void LerAquav(TAquav& aquav);
    void LerFerrov();
    void LerDuto();
    void LerMultimodal();
    void LerPeri(TPeriCollection& lista, int nivel);
    void LerCobr(TCobr& cobr, int nivel);
    void LerInfCteSub(TInfCteSub& sub, int nivel);
    void LerInfCteComp();
    void LerInfCteAnu();
    void LerOrigemDestino(TEnderEmit& e, std::string_view tag);
    void LerDetGTV();
    void LerDet();
    void LerInfModalSimp();
    void LerTotal();
    void LerAutXML();
    void LerInfRespTec();
    void LerInfCTeSupl();
    void LerAssinatura();
    void LerProtCTe();
};

}  // namespace quarv::cte
