#pragma once
// TMDFeW: writes one manifest (TMDFe) as the MDF-e XML of layout 1.00 or 3.00
// (by infMDFe.versao) through the field generator TGerador, with the modal
// group of ide.modal. Every value that breaks a size, a code check or an
// occurrence limit becomes an alert; the whole document is always written and
// GerarXml answers whether no alert was recorded. Nothing is counted or
// summed: the totals are written as the tree holds them.
//
// What it writes back into the tree: infMDFe.Id, ide.cMDF and ide.cDV from
// the access key, and the URI of the signature.
#include <string>

#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/mdfe/REZoMDFeClasses.h"

namespace quarv {

// The namespace of the MDF-e layouts.
inline constexpr std::string_view NAME_SPACE_MDFE = "http://www.portalfiscal.inf.br/mdfe";

namespace pmdfeMDFeW {

class TGeradorOpcoes {
public:
    bool NormatizarMunicipios = false;
    TpcnTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
    std::string PathArquivoMunicipios;
    bool ValidarInscricoes = false;
    bool ValidarListaServicos = false;
};

}  // namespace pmdfeMDFeW

namespace mdfe {

class TMDFeW {
public:
    explicit TMDFeW(TMDFe& mdfe);
    TMDFeW(const TMDFeW&) = delete;
    TMDFeW& operator=(const TMDFeW&) = delete;

    TGerador Gerador;
    TMDFe& MDFe;
    pmdfeMDFeW::TGeradorOpcoes Opcoes;
    // Technical responsible: the identifier and the secret code whose hash
    // goes into infRespTec (the code itself is never written).
    int IdCSRT = 0;
    std::string CSRT;

    bool GerarXml();

    TVersaoMDFe VersaoDF() const { return FVersaoDF; }
    const std::string& ChaveMDFe() const { return FChave; }

private:
    void GerarIde();
    void GerarEmit();
    void GerarInfModal();
    void GerarRodo();
    void GerarInfANTT();
    void GerarValePed(const TvalePed& vale);
    void GerarInfPag(const TinfPagCollectionItem& p);
    void GerarProp(const Tprop& p, int id);
    void GerarAereo();
    void GerarAquav();
    void GerarFerrov();
    void GerarInfDoc();
    void GerarUnidades(const TinfUnidTranspCTeCollection& lista);
    void GerarPeri(const TPeriCTeCollection& lista, std::string_view idLimite);
    void GerarSeg();
    void GerarProdPred();
    void GerarTot();
    void GerarInfRespTec();
    void GerarProtMDFe();

    std::string DataHora(TDateTime d) const;
    void CampoDataHora(std::string_view ID, std::string_view TAG, TDateTime d, int ocorrencia,
                       std::string_view descricao);
    void AlertaLimite(int quantidade, int limite, std::string_view ID, std::string_view TAG,
                      std::string_view descricao = {});
    bool V3() const { return FVersaoDF == ve300; }

    TVersaoMDFe FVersaoDF = ve300;
    std::string FVersao;
    std::string FChave;
    std::string FUF;
    int FModelo = 58;
};

}  // namespace mdfe
}  // namespace quarv
