#pragma once
// TCTeW: writes one transport document (TCTe) as the XML of the national
// layout: CT-e, CT-e OS, GTV-e or simplified CT-e, in layout 2.00, 3.00 or
// 4.00 (by infCte.versao), through the field generator TGerador. Every value
// that breaks a size, a code check or an occurrence limit becomes an alert;
// the whole document is always written and GerarXml answers whether no alert
// was recorded. The writer computes no amount, signs nothing and builds no
// QR code: it writes the tree as it holds them, and writing the same tree
// twice gives the same bytes.
//
// What it writes back into the tree: infCte.Id, ide.cCT and ide.cDV from the
// access key, cPais 1058 of a party whose country was 0, the URI of the
// signature, and the authorised downloaders that repeat a party (dropped).
#include <string>

#include "fiscal/cte/REZoCTeClasses.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnGerador.h"

namespace quarv {

// The namespace of the CT-e layouts.
inline constexpr std::string_view NAME_SPACE_CTE = "http://www.portalfiscal.inf.br/cte";

namespace pcteCTeW {

// The writer's options (distinct from the generator's options).
class TGeradorOpcoes {
public:
    bool NormatizarMunicipios = false;
    TpcnTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
    std::string PathArquivoMunicipios;
    bool ValidarInscricoes = false;
    bool ValidarListaServicos = false;
};

}  // namespace pcteCTeW

namespace cte {

class TCTeW {
public:
    explicit TCTeW(TCTe& cte);
    TCTeW(const TCTeW&) = delete;
    TCTeW& operator=(const TCTeW&) = delete;

    TGerador Gerador;
    TCTe& CTe;
    pcteCTeW::TGeradorOpcoes Opcoes;
    // Published settings; the writing takes environment and emission type
    // from the tree.
    TpcnTipoAmbiente tpAmb = taHomologacao;
    TpcnTipoEmissao tpEmis = teNormal;
    // Technical responsible: the identifier and the secret code whose hash
    // goes into infRespTec (the code itself is never written).
    int IdCSRT = 0;
    std::string CSRT;

    // Writes the whole document into Gerador; true when no alert was recorded.
    bool GerarXml();

    // Derived at the start of each writing.
    TVersaoCTe VersaoDF() const { return FVersaoDF; }
    TModeloCTe ModeloDF() const { return FModeloDF; }
    const std::string& ChaveCTe() const { return FChave; }
    // The kind of the qtdRat fields: three decimals from layout 4.00.
    TpcnTipoCampo TipoCampoQtdRat() const { return FVersaoDF == ve400 ? tcDe3 : tcDe2; }

private:
    // Frame, identification and parties
    void GerarInfCTe();
    void GerarProtCTe();
    void GerarInfCTeSupl();
    void GerarIde();
    void GerarToma03();
    void GerarToma4();
    void GerarCompl();
    void GerarFluxo();
    void GerarEntrega();
    void GerarObs(const TObsContCollection& lista, bool fisco);
    void GerarEmit();
    void GerarEnderEmit();
    void GerarTomador();
    void GerarRem();
    void GerarExped();
    void GerarReceb();
    template <class P>
    void GerarParteSimples(P& r, const char* grupo, const char* grupoEndereco, TEndereco& endereco, int id);
    void GerarDest();
    // The identification, IE and address of a party (ids: the group's first
    // field id numbers).
    void GerarIdentificacao(std::string& CNPJCPF, int& cPais, std::string_view idCNPJ, std::string_view idCPF);
    void GerarIE(const std::string& IE, const std::string& UF, std::string_view ID);
    void GerarEndereco(std::string_view grupo, TEndereco& e, int idGrupo);
    // Values and taxes
    void GerarVPrest();
    void GerarComp(const TCompCollection& lista);
    void GerarImp();
    void GerarICMS();
    void GerarDeson(double vICMSDeson, const std::string& cBenef);
    void GerarICMSUFFim();
    void GerarInfTribFed();
    // Normal CT-e, cargo and documents
    void GerarInfCTeNorm();
    void GerarInfServico();
    void GerarInfDocRef();
    void GerarInfCarga(const TInfCarga& carga);
    void GerarInfDoc();
    void GerarInfNF();
    void GerarInfNFe(const TInfNFeCollection& lista);
    void GerarInfOutros();
    void GerarUnidades(const TinfUnidCargaCollection& cargas, const TinfUnidTranspCollection& transportes,
                       int idCarga, int idTransp, int idCargaTransp, int idQtdRatTransp);
    void GerarUnidadesCarga(const TinfUnidCargaCollection& cargas, int id);
    void GerarDocAnt();
    void GerarSeg();
    // Modals
    void GerarRodo(const TRodo& rodo);
    void GerarRodoOS();
    void GerarAereo(const TAereo& aereo);
    void GerarAquav(const TAquav& aquav);
    void GerarFerrov(const TFerrov& ferrov);
    void GerarFerroEnv(const TFerrov& ferrov);
    void GerarDuto(const TDuto& duto);
    void GerarMultimodal();
    void GerarPeri(const TPeriCollection& lista);
    void GerarRNTRC(std::string_view ID, const std::string& RNTRC);
    void GerarIEProprietario(std::string_view ID, const std::string& IE, const std::string& UF);
    // Other document types and closing groups
    void GerarCorpoCTe();
    void GerarCorpoCTeOS();
    void GerarCorpoGTVe();
    void GerarCorpoCTeSimp();
    void GerarInfCteComp();
    void GerarInfCteAnu();
    void GerarInfCteSub(const TInfCteSub& sub);
    void GerarVeicNovos();
    void GerarCobr(const TCobr& cobr);
    void GerarInfGlobalizado();
    void GerarInfServVinc();
    void GerarInfGTVe();
    void GerarAutXML();
    void GerarInfRespTec();
    void GerarInfPercurso();
    void GerarOrigemDestino(const TEnderEmit& e, std::string_view grupo, int idGrupo);
    void GerarDetGTV();
    void GerarDet();
    void GerarInfDocAnt(const TinfDocAntCollection& lista);
    void GerarInfModalSimp();
    void GerarTotal();
    // The code, name and state an address writes (country 0 counts as Brazil).
    void NormatizarEnderecoMunicipio(int& cMun, std::string& xMun, std::string& UF, int cPais) const;

    // Helpers
    std::string DataHoraTZ(TDateTime d) const;
    void AlertaLimite(int quantidade, int limite, std::string_view textoLimite, std::string_view ID,
                      std::string_view TAG, std::string_view descricao);
    void VerificarChave(std::string_view ID, std::string_view TAG, const std::string& chave,
                        std::string_view descricao);
    void CampoChave(std::string_view ID, std::string_view TAG, const std::string& chave,
                    std::string_view descricao, std::string_view descricaoAlerta);
    bool Layout(TVersaoCTe v) const { return FVersaoDF == v; }

    TVersaoCTe FVersaoDF = ve400;
    TModeloCTe FModeloDF = moCTe;
    std::string FVersao;
    std::string FChave;
    std::string FUF;   // the issuer's state, for the offsets
};

}  // namespace cte
}  // namespace quarv
