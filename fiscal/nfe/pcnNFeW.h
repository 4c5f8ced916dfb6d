#pragma once
// TNFeW: writes one NF-e / NFC-e document (TNFe) as the XML of the national
// layout (1.10 to 4.00, by infNFe.Versao) through the generator TGerador,
// recording an alert for every value that breaks a size, a code check or an
// occurrence limit. The whole document is always written; GerarXml answers
// whether no alert was recorded. The writer computes no amount: every value is
// written as the model holds it. Writing the same document twice gives the
// same bytes.
#include <string>

#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfe/pcnNFe.h"

namespace quarv {

// The namespace of the NF-e layout.
inline constexpr std::string_view NAME_SPACE_NFE = "http://www.portalfiscal.inf.br/nfe";

namespace pcnNFeW {

// The writer's options (distinct from the generator's options).
class TGeradorOpcoes {
public:
    TpcnTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
    bool ValidarInscricoes = false;
    bool NormatizarMunicipios = false;
    std::string PathArquivoMunicipios;
    bool GerarTagIPIparaNaoTributado = true;
    bool ValidarListaServicos = false;
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;
    TForcarGeracaoTag ForcarGerarTagRejeicao906 = fgtNunca;
};

}  // namespace pcnNFeW

class TNFeW {
public:
    explicit TNFeW(TNFe& nfe);
    TNFeW(const TNFeW&) = delete;
    TNFeW& operator=(const TNFeW&) = delete;

    TGerador Gerador;
    TNFe& NFe;
    pcnNFeW::TGeradorOpcoes Opcoes;
    // Technical responsible: the identifier and the secret code whose hash
    // goes into infRespTec (the code itself is never written).
    int IdCSRT = 0;
    std::string CSRT;

    // Writes the whole document into Gerador; true when no alert was recorded.
    bool GerarXml();

    // Derived at the start of each writing.
    const std::string& Versao() const { return FVersao; }
    const std::string& ChaveNFe() const { return FChaveNFe; }

    // Item groups (Index: 0-based position in NFe.Det).
    void GerarICMS(int Index);
    void GerarIPI(int Index);
    void GerarII(int Index);
    void GerarPIS(int Index);
    void GerarPISST(int Index);
    void GerarCOFINS(int Index);
    void GerarCOFINSST(int Index);
    void GerarISSQN(int Index);
    void GerarICMSUFDest(int Index);
    void GerarImpostoDevol(int Index);
    void GerarObsItem(int Index);

    void GerarTotal();
    void GerarICMSTot();
    void GerarISSQNtot();
    void GerarRetTrib();
    void GerarTransp();
    void GerarTransporta();
    void GerarRetTransp();
    void GerarVeicTransp();
    void GerarReboque();
    void GerarVol();
    void GerarCobr();
    void GerarFat();
    void GerarDup();
    void GerarPag();
    void GerarInfIntermed();
    void GerarInfAdic();
    void GerarObsCont();
    void GerarObsFisco();
    void GerarProcRef();
    void GerarExporta();
    void GerarCompra();
    void GerarCana();
    void GerarForDia();
    void GerarDeduc();
    void GerarInfRespTec();

private:
    void GerarInfNFe();
    void GerarIde();
    void GerarRefNFe();
    void GerarEmit();
    void GerarEnderEmit();
    void GerarAvulsa();
    void GerarDest();
    void GerarEnderDest(std::string& UFDest);
    void GerarLocal(const TLocal& local, char prefixo);
    void GerarAutXML();
    void GerarDet();
    void GerarDetProd(int Index);
    void GerarDetProdDI(int Index);
    void GerarDetProdDetExport(int Index);
    void GerarDetProdRastro(int Index);
    void GerarDetProdVeicProd(int Index);
    void GerarDetProdMed(int Index);
    void GerarDetProdArma(int Index);
    void GerarDetProdComb(int Index);
    void GerarImposto(int Index);
    void GerarAgropecuario();
    void GerarInfNFeSupl();
    void GerarSignature();
    void GerarProtNFe();

    void GerarPISOuCOFINS(int Index, bool cofins);
    void GerarPISSTOuCOFINSST(int Index, bool cofins);
    void GerarObservacoes(const TobsItem& obs, bool fisco, std::string_view idGrupo, std::string_view idAlerta,
                          std::string_view idTexto, bool aparar);
    void AlertaOcorrencias(std::string_view ID, std::string_view TAG, std::string_view descricao, int maximo);
    void AjustarMunicipio(int& cMun, std::string& xMun, std::string& UF, int cPais) const;
    std::string DataHoraUTC(TDateTime d) const;
    bool Forcar938() const;
    bool Forcar906() const;
    bool Versao(int minimo) const { return FVersaoNum >= minimo; }

    std::string FVersao;
    int FVersaoNum = 0;   // 110, 200, 300, 310, 400
    std::string FChaveNFe;
    std::string FUFEmitente;
    bool Usar_tcDe4 = false;
    TpcnTipoCampo FormatoValor4ou2 = tcDe2;
    TpcnTipoCampo FormatoValor10ou4 = tcDe4;
};

}  // namespace quarv
