// Siappa: SOAP 1.1, one servlet per numbered call (000 token, 001 issue,
// 002 cancellation, 003 query), flat records carrying the registration
// sequence, the CNPJ, the password, the token and the execution option
// ("T" test, "D" definitive). The issue is synchronous.
#include <memory>
#include <string>
#include <string_view>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

constexpr TMensagemErro SemUsuarioSiappa = erros::Usuario;
constexpr TMensagemErro SemSenhaSiappa = erros::Senha;
constexpr TMensagemErro SemRetornoSiappa{"X220", "A resposta do provedor não pôde ser lida: Webservice não retornou informações"};

std::string OpcaoExecucaoSiappa(const TREZoNFSeXProvider& p) { return AmbienteHomologacao(p) ? "T" : "D"; }

}  // namespace

class TNFSeW_Siappa : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_Siappa"; }

    // The execution option ("T" or "D").
    std::string Opcao;

    bool GerarXml() override {
        Configuracao();
        FOpcoes.SeparadorDecimal = ".";
        FOpcoes.SuprimirDecimais = false;
        // Line breaks stay in the values: the batch sends them as "&#10;".
        FOpcoes.QuebradeLinha = "\n";
        FAlertas.clear();
        LimparDocumento();
        TNFSe& n = *FNFSe;
        const TValores& v = n.Servico.Valores;
        const TDadosTomador& t = n.Tomador;
        n.InfID.ID = n.IdentificacaoRps.Numero;
        xml::TXmlElementoPtr raiz = CriarElemento("Sdt_ws_001_in_gera_nfse_token");
        xml::TXmlElemento& e = *raiz;
        auto texto = [&](std::string_view nome, int min, int max, std::string_view valor, int o = 1) {
            e.Adicionar(AdicionarCampo(fkStr, "#1", std::string("ws_001_in_") + std::string(nome), min, max, o, valor, ""));
        };
        auto valor = [&](std::string_view nome, int max, auto x, int o) {
            e.Adicionar(AdicionarCampo(fkDe2, "#1", std::string("ws_001_in_") + std::string(nome), 1, max, o, x, ""));
        };
        const std::string doc = rtl::SomenteNumeros(t.IdentificacaoTomador.CpfCnpj);
        texto("prest_insc_seq", 1, 8, Usuario);
        texto("prest_cnpj", 14, 14, rtl::SomenteNumeros(n.Prestador.IdentificacaoPrestador.CpfCnpj));
        texto("prest_ws_senha", 1, 20, Senha);
        texto("prest_ws_token", 1, 20, ChaveAutoriz);
        texto("tom_nat", 1, 1, doc.size() < 12 ? "F" : "J");
        texto("tom_cpf_cnpj", 11, 14, doc);
        texto("tom_nome_rso", 1, 50, t.RazaoSocial);
        texto("tom_end_log_tip", 1, 3, t.Endereco.TipoLogradouro);
        texto("tom_end_log_des", 1, 50, t.Endereco.Endereco);
        texto("tom_end_nro", 1, 5, t.Endereco.Numero);
        texto("tom_end_compl", 1, 20, t.Endereco.Complemento);
        texto("tom_end_bairro", 1, 20, t.Endereco.Bairro);
        texto("tom_end_cidade", 1, 50, t.Endereco.xMunicipio);
        texto("tom_end_uf", 2, 2, t.Endereco.UF);
        texto("tom_end_cep", 8, 8, t.Endereco.CEP);
        texto("tom_e_mail", 1, 100, t.Contato.Email, 0);
        texto("nfse_cod_atividade", 1, 4, n.Servico.ItemListaServico);
        texto("nfse_desc_resumida", 1, 100, n.OutrasInformacoes.empty() ? "VIDE DESCRICAO DETALHADA" : n.OutrasInformacoes);
        texto("nfse_desc_detalhada", 1, 1000, n.Servico.Discriminacao);
        valor("nfse_valor_bruto", 18, v.ValorServicos, 1);
        valor("nfse_valor_deducoes", 18, v.ValorDeducoes, 0);
        // Retention at the place: the service's city (a full code), else the
        // taker's, compared with the provider's.
        const std::string& local =
            n.Servico.CodigoMunicipio.size() == 7 ? n.Servico.CodigoMunicipio : t.Endereco.CodigoMunicipio;
        const bool noLocal = local == n.Prestador.Endereco.CodigoMunicipio;
        texto("nfse_local_retencao", 1, 1, noLocal ? "S" : "N");
        valor("nfse_aliquota_aplicada", 8, noLocal ? 0 : v.Aliquota, 0);
        texto("nfse_opcao_envio_e_mail", 1, 1, t.Contato.Email.empty() ? "N" : "S");
        texto("opcao_execucao", 1, 1, Opcao);
        DefinirDocumento(std::move(raiz));
        return true;
    }
};

class TNFSeR_Siappa : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_Siappa"; }

    bool LerXml() override {
        const xml::TXmlDocument doc = AbrirDocumento();
        TNFSe& n = *FNFSe;
        if (Arquivo.find("NFS_E_XML") == std::string::npos) {
            n.tpXML = tpXML = txmlRPS;
            return false;
        }
        n.tpXML = tpXML = txmlNFSe;
        const TNo x = doc.Root();
        const TNo cab = x.Child("cabecalho");
        if (cab.IsNull()) return true;
        n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(cab, "Cab_CNPJ");
        const TNo r = x.Child("Detalhes_NFS_e").Child("Reg_NFS_E");
        if (r.IsNull()) return true;
        TValores& v = n.Servico.Valores;
        n.DataEmissao = n.Competencia = DataPorTipo(r, "NFS_E_DATA_HORA_CAD", fkDatBR);
        n.Numero = Texto(r, "NFS_E_NRO");
        n.SeriePrestacao = Texto(r, "NFS_E_SERIE");
        n.CodigoVerificacao = Texto(r, "NFS_E_COD_VALIDACAO");
        n.SituacaoNfse = Texto(r, "NFS_E_STATUS") == "C" ? snCancelado : snNormal;
        TDadosTomador& t = n.Tomador;
        t.IdentificacaoTomador.CpfCnpj = Texto(r, "NFS_E_TOM_CPF_CNPJ");
        t.RazaoSocial = Texto(r, "NFS_E_TOM_NOME_RSO");
        t.Endereco.TipoLogradouro = Texto(r, "NFS_E_TOM_END_TLG");
        t.Endereco.Endereco = Texto(r, "NFS_E_TOM_END_LOG");
        t.Endereco.Numero = Texto(r, "NFS_E_TOM_END_NRO");
        t.Endereco.Complemento = Texto(r, "NFS_E_TOM_END_COM");
        t.Endereco.Bairro = Texto(r, "NFS_E_TOM_END_BAI");
        t.Endereco.CEP = Texto(r, "NFS_E_TOM_END_CEP");
        t.Endereco.xMunicipio = Texto(r, "NFS_E_TOM_END_CID");
        t.Endereco.UF = Texto(r, "NFS_E_TOM_END_UF");
        // The document names the taker's country; it fills the address.
        if (const std::string pais = Texto(r, "NFS_E_TOM_PAIS_NOM"); !pais.empty()) t.Endereco.xPais = pais;
        n.Servico.Discriminacao = RestaurarQuebras(Texto(r, "NFS_E_DES_DET"));
        LerItensDiscriminacao(n.Servico.Discriminacao);
        v.ValorServicos = Moeda(r, "NFS_E_VLR_BRUTO");
        v.ValorIss = Moeda(r, "NFS_E_VLR_ISSQN");
        v.BaseCalculo = Moeda(r, "NFS_E_VLR_BASE_CALC");
        v.Aliquota = Decimal(r, "NFS_E_ALQ_APL");
        v.ValorLiquidoNfse = v.ValorServicos;
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
        n.OutrasInformacoes = RestaurarQuebras(Texto(r, "NFS_E_DES_RES"));
        ObterLink();
        return true;
    }

private:
    using TNo = xml::TXmlNode;
};

class TREZoNFSeXWebserviceSiappa : public TREZoNFSeXWebserviceSoap11 {
public:
    using TREZoNFSeXWebserviceSoap11::TREZoNFSeXWebserviceSoap11;

    std::string RecepcionarSincrono(const std::string&, const std::string& m) override {
        return Chamar("ws_gera_nfse_token.Execute", m);
    }
    std::string ConsultarNFSe(const std::string&, const std::string& m) override {
        return Chamar("ws_consulta_nfse_token.Execute", m);
    }
    std::string CancelarNFSe(const std::string&, const std::string& m) override {
        return Chamar("ws_cancela_nfse_token.Execute", m);
    }
    std::string GerarToken(const std::string&, const std::string& m) override { return Chamar("ws_gera_token.Execute", m); }
    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, EspacosTodos, Quebras});
    }
    // The token the service returns is masked in the saved answers.
    void ArquivarRespostaSoap(const std::string& r) override {
        TREZoNFSeXWebserviceSoap11::ArquivarRespostaSoap(MascararConteudo(r, "Ws_000_out_token"));
    }
    void ArquivarResposta(const std::string& r) override {
        TREZoNFSeXWebserviceSoap11::ArquivarResposta(MascararConteudo(r, "Ws_000_out_token"));
    }

private:
    std::string Chamar(const std::string& chamada, const std::string& m) {
        DadosMsg = m;
        return Executar("", Elemento(chamada, m, " xmlns=\"issqnwebev3v2\""), {chamada + "Response"}, {});
    }
};

class TREZoNFSeProviderSiappa : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.ModoEnvio = mdLoteSincrono;
        g.Autenticacao.RequerLogin = g.Autenticacao.RequerChaveAutorizacao = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarLoteAssincrono = s.ConsultarNfse = s.CancelarNfse = s.GerarToken = true;
        g.Particularidades.PermiteTagOutrasInformacoes = true;
        FConfigSchemas.Validar = false;
        SchemasDisponiveis = false;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        auto w = TNFSeWClass::Criar<TNFSeW_Siappa>(*this, nfse);
        w->Opcao = OpcaoExecucaoSiappa(*this);
        return w;
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_Siappa>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        // The synchronous batch goes to the reception servlet unless the
        // city names its own.
        std::string url = GetURLServico(servico);
        if (url.empty() && servico == svRecepcionarSincrono) url = GetURLServico(svRecepcionar);
        return NovoWebserviceMembro<TREZoNFSeXWebserviceSiappa>(*this, servico, url);
    }

    // Line breaks travel as character references.
    std::string AjustarQuebrasLinha(const std::string& texto, const std::string&) override {
        if (rtl::Trim(texto).empty()) return texto;
        std::string s = rtl::StringReplace(texto, "\r\n", "\n", rtl::rfReplaceAll);
        s = rtl::StringReplace(s, "\r", "\n", rtl::rfReplaceAll);
        s = rtl::StringReplace(s, "\n", "&#10;", rtl::rfReplaceAll);
        s = rtl::StringReplace(s, "&amp;amp;", "&amp;", rtl::rfReplaceAll);
        return rtl::StringReplace(s, "&amp;#10;", "&#10;", rtl::rfReplaceAll);
    }

    // ----- Token
    void MontarPedidoGerarToken(TNFSeGerarTokenResponse& r) override {
        const TEmitenteConfNFSe& e = Emitente();
        if (e.WSUser.empty()) return void(r.Erros.Adicionar(SemUsuarioSiappa));
        if (e.WSSenha.empty()) return void(r.Erros.Adicionar(SemSenhaSiappa));
        r.ArquivoEnvio = ElementoEscapado("Ws_000_in_prest_insc_seq", e.WSUser) +
                         ElementoEscapado("Ws_000_in_prest_cnpj", rtl::SomenteNumeros(e.CNPJ)) +
                         ElementoEscapado("Ws_000_in_prest_ws_senha", e.WSSenha) +
                         ElementoEscapado("Ws_000_in_opc_execucao", OpcaoExecucaoSiappa(*this));
    }
    void MontarMensagemGerarToken(TNFSeGerarTokenResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaGerarToken(TNFSeGerarTokenResponse& r) override {
        if (!r.ArquivoRetorno.empty()) r.ArquivoRetorno = "<retorno>" + r.ArquivoRetorno + "</retorno>";
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            Mensagens(raiz, r, "Ws_000", "ws_gera_token.ExecuteResponse");
            const xml::TXmlNode t = raiz.Child("ws_gera_token.ExecuteResponse");
            if (t.IsNull()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            r.Token = TNFSeRClass::Texto(t, "Ws_000_out_token");
            r.DataExpiracao = TNFSeRClass::DataPorTipo(t, "Ws_000_out_data_expiracao", fkDatBR);
            DefinirSucessoProprio(!r.Token.empty());
        });
    }

    // ----- Issue (synchronous)
    std::string PrepararRpsLote(std::string_view x) override { return std::string(x); }
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override { r.ArquivoEnvio = p.Xml; }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            Mensagens(raiz, r, "ws_001", "Sdt_ws_001_out_gera_nfse_token");
            const xml::TXmlNode g = raiz.Child("Sdt_ws_001_out_gera_nfse_token");
            if (g.IsNull()) return;
            DefinirSucessoProprio(TNFSeRClass::Texto(g, "ws_001_out_status_retorno") == "S");
            r.NumeroNota = TNFSeRClass::Texto(g, "ws_001_out_nfse_numero");
            r.Data = TNFSeRClass::DataPorTipo(g, "ws_001_out_nfse_data_hora", fkDatBR);
            r.CodigoVerificacao = TNFSeRClass::Texto(g, "ws_001_out_nfse_cod_validacao");
            r.Link = TNFSeRClass::Texto(g, "ws_001_out_nfse_url_emissao");
        });
    }

    // ----- Query by number
    void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override {
        const TInfConsultaNFSe& i = *r.InfConsultaNFSe;
        if (i.DataInicial == 0) return void(r.Erros.Adicionar(erros::DataInicial));
        if (i.NumeroIniNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        if (i.CodServico.empty()) return void(r.Erros.Adicionar(erros::CodServico));
        if (i.CodVerificacao.empty()) return void(r.Erros.Adicionar(erros::CodVerificacao));
        if (!ConferirLogin(r)) return;
        r.Metodo = svConsultarNFSe;
        r.ArquivoEnvio = Registro("Sdt_ws_003_in_cons_nfse_token", "ws_003_in_", i.DataInicial, i.NumeroIniNFSe,
                                  i.CodServico, i.CodVerificacao, true);
    }
    void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            Mensagens(raiz, r, "ws_003", "Sdt_ws_003_out_cons_nfse_token");
            const auto registros = raiz.Children("Sdt_ws_003_out_cons_nfse_token");
            if (registros.empty()) return void(r.Erros.Adicionar(SemRetornoSiappa));
            for (const xml::TXmlNode& g : registros) {
                const std::string numero = TNFSeRClass::Texto(g, "ws_003_out_nfse_numero");
                TNotaFiscal* nota = CarregarXmlNfse(FAOwner->NotasFiscais().FindByNFSe(numero), g);
                r.NumeroNota = numero;
                r.Data = TNFSeRClass::DataPorTipo(g, "ws_003_out_nfse_data_hora", fkDatBR);
                r.Link = rtl::StringReplace(TNFSeRClass::Texto(g, "ws_003_out_nfse_url_emissao"), "&amp;", "&",
                                            rtl::rfReplaceAll);
                if (!nota) continue;
                TNFSe& n = nota->NFSe();
                if (n.Numero.empty()) n.Numero = numero;
                if (n.Link.empty()) n.Link = r.Link;
                if (n.CodigoVerificacao.empty()) n.CodigoVerificacao = TNFSeRClass::Texto(g, "ws_003_out_nfse_cod_validacao");
                const bool cancelada = TNFSeRClass::Texto(g, "ws_003_out_msg_retorno").find("nfs-e de teste está cancelada") !=
                                       std::string::npos;
                n.StatusRps = cancelada ? srCancelado : srNormal;
                n.SituacaoNfse = cancelada ? snCancelado : snNormal;
            }
        });
    }

    // ----- Cancellation
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.DataEmissaoNFSe == 0) return void(r.Erros.Adicionar(erros::DataEmissaoNFSe));
        if (i.NumeroNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        if (i.CodServico.empty()) return void(r.Erros.Adicionar(erros::CodServico));
        if (i.CodVerificacao.empty()) return void(r.Erros.Adicionar(erros::CodVerificacao));
        if (!ConferirLogin(r)) return;
        r.ArquivoEnvio = Registro("Sdt_ws_002_in_canc_nfse_token", "ws_002_in_", i.DataEmissaoNFSe, i.NumeroNFSe,
                                  i.CodServico, i.CodVerificacao, false);
    }
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            Mensagens(raiz, r, "ws_002", "Sdt_ws_002_out_canc_nfse_token");
            const xml::TXmlNode g = raiz.Child("Sdt_ws_002_out_canc_nfse_token");
            if (g.IsNull()) return void(r.Erros.Adicionar(SemRetornoSiappa));
            const bool ok = TNFSeRClass::Texto(g, "ws_002_out_status_retorno") == "S";
            DefinirSucessoProprio(ok);
            r.RetCancelamento->Resposta = TNFSeRClass::Texto(g, "ws_002_out_msg_retorno");
            if (ok) r.RetCancelamento->DataHora = rtl::Date();
        });
    }

private:
    const TEmitenteConfNFSe& Emitente() const { return FAOwner->Configuracoes().Geral().Emitente; }
    bool ConferirLogin(TNFSeWebserviceResponse& r) const {
        if (Emitente().WSUser.empty()) r.Erros.Adicionar(SemUsuarioSiappa);
        else if (Emitente().WSSenha.empty()) r.Erros.Adicionar(SemSenhaSiappa);
        return r.Erros.Empty();
    }
    // The query or cancellation record, every value escaped.
    std::string Registro(std::string_view nome, const std::string& p, rtl::TDateTime data, const std::string& numero,
                         const std::string& servico, const std::string& validacao, bool consulta) const {
        const TEmitenteConfNFSe& e = Emitente();
        std::string s = ElementoEscapado(p + "prest_insc_seq", e.WSUser) +
                        ElementoEscapado(p + "prest_cnpj", rtl::SomenteNumeros(e.CNPJ)) +
                        ElementoEscapado(p + "prest_ws_senha", e.WSSenha) +
                        ElementoEscapado(p + "prest_ws_token", e.WSChaveAutoriz) +
                        ElementoEscapado(p + "nfse_ano", rtl::FormatDateTime("yyyy", data)) +
                        ElementoEscapado(p + "nfse_mes", rtl::FormatDateTime("mm", data)) +
                        ElementoEscapado(p + "nfse_numero", numero) + ElementoEscapado(p + "nfse_cod_especie", "10") +
                        ElementoEscapado(p + "nfse_cod_atividade", servico) +
                        ElementoEscapado(p + "nfse_cod_validacao", validacao);
        if (consulta) s += ElementoEscapado(p + "nfse_opcao_envio_e_mail", "N");
        s += ElementoEscapado(p + "opcao_execucao", OpcaoExecucaoSiappa(*this));
        return Elemento(nome, s);
    }
    // Status "N" (an empty one taken from the token, then "N") is an error.
    static void Mensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r, const std::string& p,
                          std::string_view registro) {
        for (const xml::TXmlNode& g : raiz.Children(registro)) {
            std::string status = TNFSeRClass::Texto(g, p + "_out_status_retorno");
            if (status.empty()) status = TNFSeRClass::Texto(g, p + "_out_token");
            if (status.empty()) status = "N";
            if (status == "N")
                r.Erros.Adicionar(TNFSeRClass::Texto(g, p + "_out_codigo_retorno"),
                                  TNFSeRClass::Texto(g, p + "_out_msg_retorno"), "");
        }
    }
};

namespace membros {
void RegistrarSiappa() { RegistrarClasseProvedor<TREZoNFSeProviderSiappa>("TREZoNFSeProviderSiappa"); }
}  // namespace membros

}  // namespace quarv::nfse
