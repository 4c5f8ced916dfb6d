// Building the MDF-e of the current manifest into the component, signing and
// sending it (or keeping it signed in contingency), recording the answer on
// the row, and the DAMDFE and event prints.
//
// A manifest sent is kept, committed, before it goes out, and the
// authorisation is committed as soon as the authority gives it: a program
// stopped at any moment leaves either nothing sent, or a document whose key
// the next start asks the authority about (RetomarEnvio).
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "business/invoices/issuing/DocumentosFiscais.h"
#include "business/transport/ConhecimentoDados.h"
#include "business/transport/ManifestoDados.h"
#include "business/transport/ManifestoPagamentos.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "fiscal/dfe/REZoException.h"
#include "common/TransacaoPropria.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/mdfe/REZoMDFe.h"
#include "fiscal/mdfe/REZoMDFeConfiguracoes.h"
#include "fiscal/mdfe/REZoMDFeManifestos.h"
#include "fiscal/mdfe/REZoMDFeWebServices.h"
#include "fiscal/nfe/CertificadoEmpresa.h"
#include "fiscal/printouts/ImpressaoDAMDFEDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/CidadesDados.h"
#include "schema/Esquema.h"

namespace quarv {

using db::TDataSet;
using namespace mdfe;

namespace {

// The row's columns and the company's parameters become an MDF-e in the component, which is then
// signed, validated, confirmed by the user and sent. GerarMDFe must run before EnviarMDFe, as
// signing and sending work on the list it fills; EmitirEImprimir drives that order, then saves and
// prints. Three columns carry the state: MDFE_XML_ENVIO holds a sending not yet settled, MDFE_XML
// the document of the row, and MDFE_PROTOCOLO_AUTORIZACAO the end of the matter. The first is
// written in transactions of its own, apart from the edit on screen, and retomarEnvio turns it
// into an authorisation, a return to the user or a further wait.
std::string texto(TDataSet& d, const char* c) { return d.FieldByName(c)->AsString(); }
std::string aparado(TDataSet& d, const char* c) { return rtl::Trim(d.FieldByName(c)->AsString()); }
int inteiro(TDataSet& d, const char* c) { return d.FieldByName(c)->AsInteger(); }
double decimal(TDataSet& d, const char* c) { return d.FieldByName(c)->AsFloat(); }
std::string digitos(std::string_view s) { return rtl::SomenteNumeros(s); }
// A CPF, CNPJ or key without its mask: an alphanumeric CNPJ keeps its letters.
std::string documentoMDFe(std::string_view s) { return rtl::CaracteresCPFCNPJ(s); }
// Text that is no number gives 0 instead of an error, so an empty series or postal code goes on as
// 0.
int inteiroDe(const std::string& s) { return rtl::StrToIntDef(rtl::Trim(s), 0); }
bool comLinha(TDataSet& d) { return d.Active() && !d.IsEmpty(); }
bool editando(TDataSet& d) {
    return d.State() == db::TDataSetState::dsEdit || d.State() == db::TDataSetState::dsInsert;
}

// A code column through the component's text-to-code table: an unknown
// code gives the table's first value.
template <class E>
E codigo(E (*conversao)(bool&, std::string_view), const std::string& valor) {
    bool ok = true;
    const E e = conversao(ok, valor);
    return ok ? e : static_cast<E>(0);
}
// An integer column as a code of two digits ("00".."06").
std::string doisDigitos(TDataSet& d, const char* c) { return rtl::Format("%.2d", {inteiro(d, c)}); }

// The lines of a memo joined by ";".
std::string linhas(TDataSet& d, const char* c) {
    rtl::TStringList l;
    l.SetText(texto(d, c));
    std::string r;
    // A blank line in the middle is kept as an empty part: the lines "A", "" and "B" give "A;;B".
    for (int i = 0; i < l.Count(); ++i) r += (i ? ";" : "") + l[i];
    return r;
}

// Every row of a data set, first to last, with no filter on; the filter and
// the position restored afterwards, also after an error.
template <class F>
void cadaLinha(TDataSet& d, F f) {
    if (!d.Active()) return;
    const bool filtrado = d.Filtered();
    // The position is taken before the filter is lifted, while the row the caller stood on is
    // still the current one.
    const db::TBookmark b = d.GetBookmark();
    // A destructor does the restoring so that it also runs when f throws, as the vehicle check in
    // GerarMDFe does. It puts the filter back before the position, and swallows its own errors
    // because an exception leaving a destructor during unwinding would end the program.
    struct TRestaurar {
        TDataSet& d;
        bool filtrado;
        db::TBookmark b;
        ~TRestaurar() {
            try {
                if (d.Filtered() != filtrado) d.SetFiltered(filtrado);
                if (d.BookmarkValid(b)) d.GotoBookmark(b);
            } catch (...) {
            }
        }
    } restaurar{d, filtrado, b};
    if (filtrado) d.SetFiltered(false);
    // The callback must leave this data set's position alone, since Next goes on from wherever it
    // stands. Walking another data set inside it is fine, and the payments and the insurance do
    // so.
    for (d.First(); !d.Eof(); d.Next()) f();
}

// The IBGE code of a city of the register by its code (0 when none).
class TIBGECidades {
public:
    explicit TIBGECidades(db::TIBDatabase* bd) : bd_(bd) {}
    int operator()(int cidade) {
        auto it = lidas_.find(cidade);
        // The answer is kept even when it is 0, so a city without a code is looked up once per
        // build, not once per row.
        if (it == lidas_.end()) it = lidas_.emplace(cidade, inteiroDe(IBGEPaisDaCidade(cidade, bd_))).first;
        return it->second;
    }

private:
    db::TIBDatabase* bd_;
    std::map<int, int> lidas_;
};

void proprietario(TDataSet& v, Tprop& p) {
    p.CNPJCPF = documentoMDFe(texto(v, "PROP_CPFCNPJ"));
    p.RNTRC = texto(v, "PROP_RNTRC");
    p.xNome = texto(v, "PROP_NOME");
    p.IE = texto(v, "PROP_IE");
    p.UF = texto(v, "PROP_UF");
    p.tpProp = codigo(StrParaTipoProprietario, texto(v, "PROP_TIPO"));
}

// The one test of authorisation for both a fresh answer and a later query, so the two paths cannot
// disagree on which codes count.
bool autorizado(int cStat) { return TREZoMDFe::CstatConfirmada(cStat); }
// The answers under which the authority keeps a document of the key.
bool registrado(int cStat) {
    // AssinarEnviar drops the kept sending for a code outside this list. A code left out by
    // mistake would therefore erase the trace of a document the authority holds, and the next
    // issue would send it a second time.
    return cStat == 100 || cStat == 150 || cStat == 110 || cStat == 204 || cStat == 301 || cStat == 302 ||
           cStat == 303;
}

}  // namespace

// The payments of the manifest's rows, each with its components,
// instalments and bank row (the first, or with UltimoBanco the last, of
// the payment).
void LerPagamentosMDFe(TDMManifesto& dm, TinfPagCollection& Pagamentos, bool UltimoBanco) {
    TDataSet& pg = dm.dstPagamento;
    cadaLinha(pg, [&] {
        TinfPagCollectionItem& g = Pagamentos.New();
        // Copied before the inner walks: ITEM is what ties components, instalments and bank rows
        // to this payment.
        const int item = inteiro(pg, "ITEM");
        g.xNome = texto(pg, "NOME");
        g.CNPJCPF = documentoMDFe(texto(pg, "CPF_CNPJ"));
        g.idEstrangeiro = aparado(pg, "DOC_ESTRANGEIRO");
        g.vContrato = decimal(pg, "VALOR_CONTRATO");
        g.indAltoDesemp = inteiro(pg, "ALTO_DESEMPENHO") != 0 ? iadSim : iadNao;
        g.indPag = inteiro(pg, "TIPO_PAGAMENTO") == 1 ? ipPrazo : ipVista;
        g.vAdiant = decimal(pg, "VALOR_ADIANTAMENTO");
        TDataSet& comp = dm.dstComponentePagamento;
        cadaLinha(comp, [&] {
            // cadaLinha lifts any filter, so the rows of the other payments pass here too and have
            // to be skipped by hand.
            if (inteiro(comp, "ITEM") != item) return;
            TCompCollectionItem& c = g.Comp.New();
            c.tpComp = codigo(StrToTpCompMDFe, texto(comp, "TIPO"));
            c.vComp = decimal(comp, "VALOR");
            c.xComp = texto(comp, "DESCRICAO");
        });
        TDataSet& parc = dm.dstParcelasPagamento;
        cadaLinha(parc, [&] {
            if (inteiro(parc, "ITEM") != item) return;
            TInfPrazoCollectionItem& c = g.infPrazo.New();
            c.nParcela = inteiro(parc, "PARCELA");
            c.dVenc = parc.FieldByName("DATA_VENCIMENTO")->AsDateTime();
            c.vParcela = decimal(parc, "VALOR");
        });
        TDataSet& banco = dm.dstBancoPagamento;
        bool lido = false;
        cadaLinha(banco, [&] {
            // With two bank rows for the item, the first sets lido and the second is skipped; with
            // UltimoBanco the second is read as well and overwrites the fields, so the last one
            // stands.
            if ((lido && !UltimoBanco) || inteiro(banco, "ITEM") != item) return;
            lido = true;
            g.infBanc.codBanco = aparado(banco, "NUMBANCO");
            g.infBanc.codAgencia = aparado(banco, "AGENCIA");
            g.infBanc.CNPJIPEF = documentoMDFe(texto(banco, "CNPJ_IPEF"));
            g.infBanc.PIX = aparado(banco, "CHAVE_PIX");
        });
    });
}

// ---- Set-up ----

TImpressaoDAMDFE& TDMManifesto::ModuloImpressao() {
    // Made at the first print and kept for the following ones.
    if (!FImpressao) FImpressao = std::make_shared<TImpressaoDAMDFE>(FBancoDados);
    return *FImpressao;
}

void TDMManifesto::ConfigurarMDFe() {
    db::TIBDatabase* bd = FBancoDados;
    TParametros par(bd);
    TConfiguracoesMDFe& cfg = FMDFe->Configuracoes();
    cfg.Geral().ValidarDigest = LerConfiguracaoBool("mdfe.validar_digest", true, true, bd);
    ConfigurarCertificadoEmpresa(cfg, par);
    ConfigurarArquivosMDFe(*FMDFe, bd);
    cfg.WebServices().SetSSLType(TipoSSLDaLista(par.GetSSLType()));
    cfg.WebServices().SetTimeOut(LerConfiguracaoInt("mdfe.timeout", 5000, true, bd));
    cfg.RespTec().IdCSRT = par.GetIdCSRT();
    cfg.RespTec().CSRT = par.GetCSRT();
    const int versao = LerConfiguracaoInt("mdfe.versao_xml", -1, true, bd);
    // Only a setting of exactly 0 selects layout 1.00; the default -1 and any other number give
    // 3.00.
    cfg.Geral().SetVersaoDF(versao == 0 ? ve100 : ve300);
}

void TDMManifesto::LocalizarCodigoChave() {
    TDataSet& m = TabelaPrincipal;
    // Closed first so that the query runs again with the present model, series and number; the
    // result stays open for GerarMDFe, and an empty one means that the number has no code yet.
    dstNFECodigo.Close();
    dstNFECodigo.ParamByName("MODELO")->SetAsString(texto(m, "MODELO"));
    dstNFECodigo.ParamByName("SERIE")->SetAsString(texto(m, "SERIE"));
    dstNFECodigo.ParamByName("NUMERO")->SetAsInteger(inteiro(m, "NUMERO"));
    dstNFECodigo.Open();
}

// ---- Building ----

void TDMManifesto::GerarMDFe() {
    db::TIBDatabase* bd = FBancoDados;
    TDataSet& m = TabelaPrincipal;
    TParametros par(bd);
    TIBGECidades ibge(bd);
    TConfiguracoesMDFe& cfg = FMDFe->Configuracoes();
    const TVersaoMDFe versao = cfg.Geral().VersaoDF();
    // Every build of one number gives one key: its code is made once.
    LocalizarCodigoChave();
    if (dstNFECodigo.IsEmpty()) {
        // The code is created for this model, series and number and then read back by the same
        // query, so a first build and a repeated one take it from the same place.
        GarantirCodigoChaveDFe(bd, texto(m, "MODELO"), texto(m, "SERIE"), inteiro(m, "NUMERO"),
                               UFParaCodigoUF(par.GetUF()), m.FieldByName("DATAHORA_EMISSAO")->AsDateTime(),
                               par.GetCNPJCPF(), inteiro(m, "TIPO_EMISSAO"));
        LocalizarCodigoChave();
    }

    // The list is emptied so that the manifest built here is the one at index 0, which
    // AssinarEnviar signs and sends.
    FMDFe->Manifestos().Clear();
    TMDFe& d = FMDFe->Manifestos().Add().MDFe();
    d.infMDFe.versao = VersaoMDFeToDbl(versao);

    TIde& ide = d.ide;
    // The issuer's state (the web-service UF may be another one).
    ide.cUF = UFParaCodigoUF(par.GetUF());
    ide.tpAmb = cfg.WebServices().Ambiente;
    ide.mod = "58";
    ide.serie = inteiroDe(texto(m, "SERIE"));
    ide.nMDF = inteiro(m, "NUMERO");
    ide.cMDF = dstNFECodigo.IsEmpty() ? 0 : inteiro(dstNFECodigo, "CODIGO");
    // The manifest keeps its times on its state's clock, as the document.
    ide.dhEmi = m.FieldByName("DATAHORA_EMISSAO")->AsDateTime();
    const int modalidade = inteiro(m, "MODALIDADE");
    // A code other than 2, 3 or 4 counts as road, and road transport must then pass the check for
    // a traction vehicle further down.
    ide.modal = modalidade == 2 ? moAereo : modalidade == 3 ? moAquaviario : modalidade == 4 ? moFerroviario : moRodoviario;
    const int emitente = inteiro(m, "TIPO_EMITENTE");
    // Besides filling the field, this choice decides the totals: emPrestadorServico counts the
    // CT-e, the other two types count the NF-e.
    ide.tpEmit = emitente == 2 ? emCargaPropria : emitente == 3 ? emCTeGlobalizado : emPrestadorServico;
    // AssinarEnviar reads this value back to choose between sending now and keeping the signed
    // document.
    ide.tpEmis = inteiro(m, "TIPO_EMISSAO") == 2 ? teContingencia : teNormal;
    const int transportador = m.FieldByName("TIPO_TRANSPORTADOR")->IsNull() ? 0 : inteiro(m, "TIPO_TRANSPORTADOR");
    // A null or unlisted type becomes ttNenhum, so the document states no transporter type rather
    // than a wrong one.
    ide.tpTransp = transportador == 1 ? ttETC : transportador == 2 ? ttTAC : transportador == 3 ? ttCTC : ttNenhum;
    ide.verProc = "QUARV " + VersaoPrograma();
    ide.procEmi = peAplicativoContribuinte;
    ide.UFIni = texto(m, "UF_CARREGAMENTO");
    ide.UFFim = texto(m, "UF_DESCARREGAMENTO");
    // A stored date of zero is treated like null, as no start of the trip.
    if (!m.FieldByName("DATAHORA_VIAGEM")->IsNull() && m.FieldByName("DATAHORA_VIAGEM")->AsDateTime() > 0)
        ide.dhIniViagem = m.FieldByName("DATAHORA_VIAGEM")->AsDateTime();
    if (versao == ve300) {
        ide.indCanalVerde = inteiro(m, "CANAL_VERDE") != 0 ? isnSim : isnNao;
        ide.indCarregaPosterior = inteiro(m, "CARREGAMENTO_POSTERIOR") != 0 ? isnSim : isnNao;
    }
    cadaLinha(dstCarregamento, [&] {
        TinfMunCarregaCollectionItem& c = ide.infMunCarrega.New();
        c.cMunCarrega = ibge(inteiro(dstCarregamento, "CIDADE"));
        c.xMunCarrega = texto(dstCarregamento, "NOME_CIDADE");
    });
    cadaLinha(dstPercurso, [&] { ide.infPercurso.New().UFPer = texto(dstPercurso, "UF"); });

    // Predominant product; a postal code takes the place of the coordinates.
    TprodPred& p = d.prodPred;
    p.tpCarga = codigo(StrToTpCargaMDFe, texto(m, "TIPO_CARGA"));
    p.xProd = texto(m, "PRODUTO_PREDOMINANTE");
    p.cEAN = texto(m, "GTIN");
    p.NCM = texto(m, "NCM");
    auto local = [&](TinfLocal& l, const char* cep, const char* lat, const char* lon) {
        // The mask goes first and the number after it, so a leading zero does not survive:
        // "01310-100" becomes 1310100.
        l.CEP = inteiroDe(digitos(texto(m, cep)));
        l.latitude = decimal(m, lat);
        l.longitude = decimal(m, lon);
    };
    local(p.infLocalCarrega, "CEP_CARREGAMENTO", "LATITUDE_CARREGAMENTO", "LONGITUDE_CARREGAMENTO");
    local(p.infLocalDescarrega, "CEP_DESCARREGAMENTO", "LATITUDE_DESCARREGAMENTO", "LONGITUDE_DESCARREGAMENTO");

    // Issuer.
    Temit& e = d.emit;
    e.CNPJCPF = documentoMDFe(par.GetCNPJCPF());
    e.IE = digitos(par.GetInscricaoEstadual());
    e.xNome = par.GetRazaoSocial();
    e.xFant = par.GetNome();
    e.enderEmit.xLgr = par.GetLogradouro();
    e.enderEmit.nro = par.GetNumero().empty() ? "S/N" : par.GetNumero();
    e.enderEmit.xCpl = par.GetComplemento();
    e.enderEmit.xBairro = par.GetBairro();
    e.enderEmit.CEP = inteiroDe(digitos(par.GetCEP()));
    // Unlike the cities of the lists, which fall back to 0 through inteiroDe, the issuer's city
    // has no default here: text that is no number raises and stops the build.
    e.enderEmit.cMun = rtl::StrToInt(IBGEPaisPorNome(par.GetCidade(), par.GetUF(), bd));
    e.enderEmit.xMun = par.GetCidade();
    e.enderEmit.UF = par.GetUF();
    e.enderEmit.fone = digitos(par.GetTelefone());
    e.enderEmit.email = par.GetEmail();

    // Road.
    Trodo& r = d.rodo;
    // Layout 3.00 keeps the RNTRC and the toll vouchers in the ANTT group, the older one directly
    // under the road group; the references below choose the place once, and the filling code is
    // the same for both.
    TinfANTT& antt = r.infANTT;
    (versao == ve300 ? antt.RNTRC : r.RNTRC) = texto(m, "RNTRC");
    cadaLinha(dstCIOT, [&] {
        TinfCIOTCollectionItem& c = antt.infCIOT.New();
        c.CIOT = aparado(dstCIOT, "CODIGO");
        c.CNPJCPF = documentoMDFe(texto(dstCIOT, "CPFCNPJ_RESPONSAVEL"));
    });
    TvalePed& vale = versao == ve300 ? antt.valePed : r.valePed;
    vale.categCombVeic = codigo(StrToCategCombVeic, texto(m, "CATEGORIA_VEICULAR"));
    cadaLinha(dstValePedagio, [&] {
        TdispCollectionItem& v = vale.disp.New();
        v.CNPJForn = documentoMDFe(texto(dstValePedagio, "CNPJ_FORNECEDORA"));
        v.CNPJPg = documentoMDFe(texto(dstValePedagio, "CPFCNPJ_PAGADOR"));
        v.nCompra = texto(dstValePedagio, "NUM_COMPROVANTE");
        v.vValePed = decimal(dstValePedagio, "VALOR");
        const std::string tipo = aparado(dstValePedagio, "TIPO");
        // The types are compared as text with their leading zero, so "1" without it falls to
        // tvpNenhum.
        v.tpValePed = tipo == "01" ? tvpTAG : tipo == "02" ? tvpCupom : tipo == "03" ? tvpCartao : tvpNenhum;
    });
    cadaLinha(dstContratantes, [&] {
        TinfContratanteCollectionItem& c = antt.infContratante.New();
        c.CNPJCPF = documentoMDFe(texto(dstContratantes, "CPF_CNPJ"));
        c.xNome = texto(dstContratantes, "NOME");
        c.idEstrangeiro = texto(dstContratantes, "DOC_ESTRANGEIRO");
    });
    LerPagamentosMDFe(*this, antt.infPag, false);

    // Set by the first vehicle of type 0. It serves two checks: a second such vehicle raises
    // inside the walk, and a road manifest with none raises after it.
    bool tracao = false;
    cadaLinha(dstVeiculos, [&] {
        // Type 0 is the traction vehicle, a single group of the document, and type 1 a trailer,
        // one list entry each; a row of another type is passed over.
        const int tipo = inteiro(dstVeiculos, "TIPO");
        if (tipo == 0) {
            if (tracao) throw rtl::Exception("Mais de um veículo do tipo \"Tração\" informado");
            tracao = true;
            TveicTracao& v = r.veicTracao;
            v.cInt.clear();
            v.RENAVAM = texto(dstVeiculos, "RENAVAM");
            v.placa = TDMConhecimento::PlacaSemSeparador(texto(dstVeiculos, "PLACA"));
            v.tara = inteiro(dstVeiculos, "TARA");
            v.capKG = inteiro(dstVeiculos, "CAPACIDADE_KG");
            v.capM3 = inteiro(dstVeiculos, "CAPACIDADE_M3");
            v.tpRod = codigo(StrParaTipoRodado, doisDigitos(dstVeiculos, "TIPO_RODADO"));
            v.tpCar = codigo(StrParaTipoCarroceria, doisDigitos(dstVeiculos, "TIPO_CARROCERIA"));
            v.UF = texto(dstVeiculos, "UF");
            // The owner's data is filled in only when PROP_EMITENTE is 0; otherwise the owner
            // group stays empty.
            if (inteiro(dstVeiculos, "PROP_EMITENTE") == 0) proprietario(dstVeiculos, v.prop);
        } else if (tipo == 1) {
            TveicReboqueCollectionItem& v = r.veicReboque.New();
            v.RENAVAM = texto(dstVeiculos, "RENAVAM");
            v.placa = TDMConhecimento::PlacaSemSeparador(texto(dstVeiculos, "PLACA"));
            v.tara = inteiro(dstVeiculos, "TARA");
            v.capKG = inteiro(dstVeiculos, "CAPACIDADE_KG");
            v.capM3 = inteiro(dstVeiculos, "CAPACIDADE_M3");
            v.tpCar = codigo(StrParaTipoCarroceria, doisDigitos(dstVeiculos, "TIPO_CARROCERIA"));
            v.UF = texto(dstVeiculos, "UF");
            if (inteiro(dstVeiculos, "PROP_EMITENTE") == 0) proprietario(dstVeiculos, v.prop);
        }
    });
    cadaLinha(dstMotoristas, [&] {
        // The drivers belong to the traction vehicle's group, though they are read from a table of
        // their own and without regard to whether such a vehicle was found.
        TcondutorCollectionItem& c = r.veicTracao.condutor.New();
        c.xNome = texto(dstMotoristas, "NOME");
        c.CPF = documentoMDFe(texto(dstMotoristas, "CPF"));
    });
    if (ide.modal == moRodoviario && !tracao) throw rtl::Exception("Nenhum veículo do tipo \"Tração\" informado");

    // Waterway.
    if (ide.modal == moAquaviario && comLinha(dstAquaviario) && !aparado(dstAquaviario, "IRIN").empty()) {
        Taquav& a = d.aquav;
        a.CNPJAgeNav.clear();
        a.irin = texto(dstAquaviario, "IRIN");
        a.tpEmb = doisDigitos(dstAquaviario, "TIPO_EMBARCACAO");
        a.cEmbar = texto(dstAquaviario, "CODIGO_EMBARCACAO");
        a.xEmbar = texto(dstAquaviario, "NOME_EMBARCACAO");
        a.nViag = texto(dstAquaviario, "NUMERO_VIAGEM");
        a.cPrtEmb = texto(dstAquaviario, "PORTO_EMBARQUE");
        a.cPrtDest = texto(dstAquaviario, "PORTO_DESTINO");
        a.prtTrans = texto(dstAquaviario, "PORTO_TRANSBORDO");
        a.tpNav = inteiro(dstAquaviario, "TIPO_NAVEGACAO") == 1 ? tnvCabotagem : tnvInterior;
    }

    // Documents, by unloading city; the totals count what the document
    // carries (CT-e for a carrier, NF-e for the other issuer types, MDF-e
    // only by waterway), so they always agree with its lists.
    int qCTe = 0, qNFe = 0, qMDFe = 0;
    const bool prestador = ide.tpEmit == emPrestadorServico;
    // Positions are stored rather than references, so the cities can be added first and each
    // document line then finds its city without another search of the list.
    std::map<int, int> descarga;   // city code -> its place in the list
    cadaLinha(dstDescarregamento, [&] {
        const int cidade = inteiro(dstDescarregamento, "CIDADE");
        TinfMunDescargaCollectionItem& u = d.infDoc.infMunDescarga.New();
        u.cMunDescarga = ibge(cidade);
        u.xMunDescarga = texto(dstDescarregamento, "NOME_CIDADE");
        // emplace keeps the first place of a repeated city: with city 10 listed at places 0 and 2,
        // its documents go to place 0 and place 2 stays without any.
        descarga.emplace(cidade, d.infDoc.infMunDescarga.Count() - 1);
    });
    // One pass over the lines, each to its city in list order.
    TDataSet& l = TabelaDetalhe;
    if (l.Active() && !descarga.empty()) {
        // The fields are looked up once before the walk, not on each line, as a manifest may have
        // many documents.
        db::TField* fCidade = l.FieldByName("CIDADE");
        db::TField* fModelo = l.FieldByName("MODELO");
        db::TField* fChave = l.FieldByName("DFE_CHAVE");
        db::TField* fSeg = l.FieldByName("SEGCODBARRA_DFE");
        db::TField* fReentrega = l.FieldByName("REENTREGA");
        cadaLinha(l, [&] {
            const auto it = descarga.find(fCidade->AsInteger());
            // A line whose city is not among the unloading cities is neither listed nor counted.
            if (it == descarga.end()) return;
            TinfMunDescargaCollectionItem& u = d.infDoc.infMunDescarga[it->second];
            const std::string modelo = rtl::Trim(fModelo->AsString());
            const std::string chave = documentoMDFe(fChave->AsString());
            const int reentrega = fReentrega->IsNull() ? 0 : fReentrega->AsInteger();
            // Null, zero and negative numbers give an empty text, meaning no redelivery; 1 gives
            // "1".
            const std::string indReentrega = reentrega > 0 ? std::to_string(reentrega) : std::string();
            if (modelo == "55") {
                TinfNFeCollectionItem& n = u.infNFe.New();
                n.chNFe = chave;
                n.SegCodBarra = digitos(fSeg->AsString());
                n.indReentrega = indReentrega;
                // The flag adds 0 or 1. For a carrier with three CT-e and two NF-e, qCTe ends as 3
                // and qNFe as 0.
                qNFe += !prestador;
            } else if (modelo == "57") {
                TinfCTeCollectionItem& c = u.infCTe.New();
                c.chCTe = chave;
                c.SegCodBarra = digitos(fSeg->AsString());
                c.indReentrega = indReentrega;
                qCTe += prestador;
            } else if (modelo == "58") {
                TinfMDFeTranspCollectionItem& t = u.infMDFeTransp.New();
                t.chMDFe = chave;
                t.indReentrega = indReentrega;
                qMDFe += ide.modal == moAquaviario;
            }
        });
    }

    // Insurance, each line with its endorsements.
    cadaLinha(dstSeguro, [&] {
        TSegCollectionItem& s = d.seg.New();
        // Ties the endorsements to this policy through SEGURO_ITEM, as ITEM does for the payments.
        const int item = inteiro(dstSeguro, "ITEM");
        s.respSeg = inteiro(dstSeguro, "RESPONSAVEL") == 2 ? rsMDFeTomador : rsMDFeEmitente;
        s.CNPJCPF = documentoMDFe(texto(dstSeguro, "CPFCNPJ_RESPONSAVEL"));
        s.xSeg = texto(dstSeguro, "NOME_SEGURADORA");
        s.CNPJ = documentoMDFe(texto(dstSeguro, "CNPJ_SEGURADORA"));
        s.nApol = texto(dstSeguro, "NUMERO_APOLICE");
        cadaLinha(dstAverbacao, [&] {
            if (inteiro(dstAverbacao, "SEGURO_ITEM") == item) s.aver.New().nAver = texto(dstAverbacao, "NUMERO_AVERBACAO");
        });
    });

    // Totals.
    Ttot& t = d.tot;
    t.qCTe = qCTe;
    t.qNFe = qNFe;
    t.qMDFe = qMDFe;
    t.vCarga = decimal(m, "VALOR_TOTAL_CARGA");
    bool ok = true;
    t.cUnid = StrParaUnidadeMedidaCarga(ok, aparado(m, "TIPO_UNIDADE"));
    // Not done through codigo(), whose fallback is the table's first value: an unknown unit has to
    // become cubic metres here.
    if (!ok) t.cUnid = umcM3;
    t.qCarga = decimal(m, "PESOB_TOTAL");

    d.infAdic.infAdFisco = linhas(m, "INFORMACOES_ADICIONAIS");
    d.infAdic.infCpl = linhas(m, "INFORMACOES_COMPLEMENTARES");

    // One entry for each document number that AutorizadosDFe returns; an empty result leaves the
    // group out.
    for (const std::string& a : AutorizadosDFe(bd)) d.autXML.New().CNPJCPF = a;
    if (LerConfiguracaoBool("mdfe.gerar_informacoes_responsavel_tecnico", false, true, bd)) {
        const TResponsavelTecnicoDFe rt = ResponsavelTecnicoDFe(bd);
        d.infRespTec.CNPJ = rt.CNPJ;
        d.infRespTec.xContato = rt.Contato;
        d.infRespTec.email = rt.Email;
        d.infRespTec.fone = rt.Fone;
    }
    // Comes last because it makes the document from the fields filled above; what is set later
    // would not be in it.
    FMDFe->Manifestos().GerarMDFe();
}

// ---- Sending ----

void TDMManifesto::EnviarMDFe() {
    TDataSet& m = TabelaPrincipal;
    // The row must already be in edit, because the outcome is written into its fields: the signed
    // XML in contingency, or the authorisation.
    if (!m.Active() || !editando(m) || aparado(m, "MODELO") != "58") return;
    auto& ws = FMDFe->Configuracoes().WebServices();
    std::string ver;
    LerConfiguracao("mdfe.webservices.visualizar", "1", true, ver, FBancoDados);
    // The setting, "1" by default, holds for this sending alone; on both ways out the flag returns
    // to true. Text that is no number counts as 0 and switches it off.
    ws.Visualizar = inteiroDe(ver) != 0;
    try {
        AssinarEnviar();
    } catch (...) {
        ws.Visualizar = true;
        throw;
    }
    ws.Visualizar = true;
}

void TDMManifesto::AssinarEnviar() {
    TManifestos& lista = FMDFe->Manifestos();
    // Nothing has been built, so there is nothing to sign; the call ends without a message.
    if (lista.Count() == 0) return;
    // Signed first and validated second, so the check covers the document as it will go out. Both
    // come before the question, so an error in either one stops the issue before the user
    // confirms.
    lista.Assinar();
    lista.Validar();
    Manifesto& doc = lista[0];
    const TpcnTipoEmissao tipo = doc.MDFe().ide.tpEmis;
    FMDFe->Configuracoes().Geral().FormaEmissao = tipo;
    std::string pergunta;
    if (tipo == teNormal)
        pergunta = "MDF-e gerado e pronto para o envio.\rConfira todos os dados antes de enviar o MDF-e.\r\rConfirma o "
                   "envio?";
    else if (tipo == teContingencia)
        pergunta = "MDF-e será emitido em contingência.\rO envio do MDFe emitido em contingência deve ocorrer em até "
                   "168 horas\r\rConfirma a emissão?";
    else
        throw rtl::Exception("Tipo de emissão do MDFe inválido");
    // A refusal here leaves the database and the row untouched: neither MDFE_XML_ENVIO nor
    // MDFE_XML has been written yet.
    if (!Confirmar(pergunta, true)) return;
    TDataSet& m = TabelaPrincipal;
    if (tipo == teContingencia) {
        // Kept signed; sent later by the contingency sending.
        m.FieldByName("MDFE_XML")->SetAsString(doc.XMLAssinado());
        return;
    }
    const int id = inteiro(m, "ID");
    // A copy taken before the sending, as the timeout branch needs the document as it went out
    // even if the component has changed its own since.
    const std::string assinado = doc.XMLAssinado();
    // Must stay ahead of Envia: it commits the signed document, and without it a program stopped
    // during the sending would leave no key to ask about.
    guardarEnvio(assinado);
    TWebServices& ws = FMDFe->WebServices();
    bool enviado = false;
    // A refusal leaves nothing at the authority: the row is as it was, to be
    // sent again. With no answer, or an answer under which the authority
    // keeps the key, the document stays kept for a query.
    auto recusado = [&] {
        const int c = ws.Enviar.cStat;
        // A status of 0 means no answer, so the document stays kept. Both the answer to the
        // sending and the one to the document itself must lie outside registrado: a 204 in either
        // place is enough to keep it.
        return c > 0 && !registrado(c) && !registrado(doc.MDFe().procMDFe.cStat);
    };
    try {
        // Called with the sending already committed, so whatever happens in it or after it finds
        // the document in MDFE_XML_ENVIO.
        if (AntesDeEnviar) AntesDeEnviar();
        enviado = ws.Envia(id, true);
    } catch (const EREZoDFeExceptionTimeOut& e) {
        // Sent, its answer lost: the manifest stays as it went out, not to
        // be edited, until the query tells what the authority holds.
        m.FieldByName("MDFE_XML")->SetAsString(assinado);
        throw rtl::Exception(rtl::Format(
            "O MDF-e foi enviado à SEFAZ e a resposta não chegou (%s).\r\rO manifesto fica gravado como enviado e não "
            "pode ser alterado: ao emitir de novo, ao consultar a situação do MDF-e ou em \"Autorizar pendentes\", a "
            "SEFAZ é consultada antes de qualquer novo envio.",
            {e.Message()}));
    } catch (...) {
        // Other errors may come with an answer already received; the kept document goes only if
        // that answer is a refusal, and the exception continues unchanged.
        if (recusado()) descartarEnvio(id);
        throw;
    }
    if (!enviado || !autorizado(doc.MDFe().procMDFe.cStat)) {
        if (recusado()) descartarEnvio(id);
        if (!enviado) throw rtl::Exception(ws.Enviar.Msg);
        // Sent without an error but not authorised: MDFE_XML is left as it was, so EmitirEImprimir
        // saves the row and has nothing to print.
        return;
    }
    const TProcMDFe& p = doc.MDFe().procMDFe;
    // An answer without a key is filled from the document's own number, so the key column does not
    // end up empty.
    const std::string chave = p.chMDFe.empty() ? doc.NumID() : p.chMDFe;
    // Committed before it is shown: if saving the edit fails later, the authorisation is already
    // in the database.
    gravarAutorizacao(id, doc.XMLOriginal(), chave, p.nProt, p.dhRecbto);
    mostrarAutorizacao(doc.XMLOriginal(), chave, p.nProt, p.dhRecbto);
}

void TDMManifesto::guardarEnvio(const std::string& XML) {
    const int id = inteiro(TabelaPrincipal, "ID");
    // Runs in its own transaction, so it stands whether the edit on screen is saved or cancelled.
    const int linhas = NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText("update MANIFESTO set MDFE_XML_ENVIO = :XML where ID = :ID and MDFE_PROTOCOLO_AUTORIZACAO is "
                        "null");
        q.ParamByName("XML")->SetAsString(XML);
        q.ParamByName("ID")->SetAsInteger(id);
        q.ExecQuery();
        return q.RowsAffected();
    });
    // No row was changed, so either the manifest is not yet committed under this ID or it already
    // has a protocol. Raising here stops the sending before Envia is reached.
    if (linhas == 0)
        throw rtl::Exception("Manifesto não gravado ou já autorizado: grave o manifesto e consulte a situação do MDF-e "
                             "antes de enviá-lo");
}

void TDMManifesto::descartarEnvio(int Id) {
    NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        // Touches only the kept sending; the row's MDFE_XML is not changed.
        q.SQL().SetText("update MANIFESTO set MDFE_XML_ENVIO = null where ID = :ID");
        q.ParamByName("ID")->SetAsInteger(Id);
        q.ExecQuery();
    });
}

void TDMManifesto::gravarAutorizacao(int Id, const std::string& XML, const std::string& Chave,
                                     const std::string& Protocolo, rtl::TDateTime DataHora) {
    NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        // One statement stores the authorisation and removes the kept sending, so no stop between
        // the two can leave an authorised manifest that still looks pending.
        q.SQL().SetText(
            "update MANIFESTO set MDFE_XML = :XML, MDFE_CHAVE = :CHAVE, MDFE_PROTOCOLO_AUTORIZACAO = :PROTOCOLO, "
            "MDFE_DATAHORA_AUTORIZACAO = :DATAHORA, MDFE_RECIBO = null, SITUACAO = 0, MDFE_XML_ENVIO = null where ID = "
            ":ID");
        q.ParamByName("XML")->SetAsString(XML);
        q.ParamByName("CHAVE")->SetAsString(Chave);
        q.ParamByName("PROTOCOLO")->SetAsString(Protocolo);
        q.ParamByName("DATAHORA")->SetAsDateTime(DataHora);
        q.ParamByName("ID")->SetAsInteger(Id);
        q.ExecQuery();
    });
}

void TDMManifesto::mostrarAutorizacao(const std::string& XML, const std::string& Chave, const std::string& Protocolo,
                                      rtl::TDateTime DataHora) {
    TDataSet& m = TabelaPrincipal;
    // Keeps an open edit in step with what gravarAutorizacao has just committed. A row in browse
    // has no edit to fill and is left for its caller to read again, as resolverEnvioGuardado does.
    if (!editando(m)) return;
    m.FieldByName("MDFE_RECIBO")->Clear();
    m.FieldByName("MDFE_XML")->SetAsString(XML);
    m.FieldByName("MDFE_CHAVE")->SetAsString(Chave);
    m.FieldByName("MDFE_PROTOCOLO_AUTORIZACAO")->SetAsString(Protocolo);
    m.FieldByName("MDFE_DATAHORA_AUTORIZACAO")->SetAsDateTime(DataHora);
    m.FieldByName("SITUACAO")->SetAsInteger(0);
}

bool TDMManifesto::RetomarEnvio(int Id) {
    // The reason of a failure is dropped here; callers that must show it use retomarEnvio
    // directly.
    std::string falha;
    return retomarEnvio(Id, falha) == TEnvioRetomado::Autorizado;
}

TDMManifesto::TEnvioRetomado TDMManifesto::retomarEnvio(int Id, std::string& Falha) {
    std::string xml;
    NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText("select MDFE_XML_ENVIO from MANIFESTO where ID = :ID and MDFE_XML_ENVIO is not null and "
                        "MDFE_PROTOCOLO_AUTORIZACAO is null");
        q.ParamByName("ID")->SetAsInteger(Id);
        q.ExecQuery();
        if (!q.Eof()) xml = q.Fields(0)->AsString();
    });
    // Covers a row without a kept sending and one that has a protocol already, since the query
    // excludes both.
    if (xml.empty()) return TEnvioRetomado::Nenhum;
    TManifestos& lista = FMDFe->Manifestos();
    lista.Clear();
    if (!lista.LoadFromString(xml) || lista.Count() == 0) {
        devolverAoUsuario(Id);
        return TEnvioRetomado::Ausente;
    }
    auto& ws = FMDFe->Configuracoes().WebServices();
    const bool visualizar = ws.Visualizar;
    // The query may run for many manifests in a row, so the component's display is switched off
    // meanwhile and the caller's setting put back afterwards, also when the query fails.
    ws.Visualizar = false;
    try {
        FMDFe->Consultar();
    } catch (const std::exception& e) {
        // The error is noted, not passed on: the status decides below, and a query that failed
        // with status 0 ends as Pendente.
        Falha = e.what();
    }
    ws.Visualizar = visualizar;
    const TMDFeConsulta& consulta = FMDFe->WebServices().Consulta;
    const int cStat = consulta.cStat;
    Manifesto& doc = lista[0];
    // The code alone is not enough: the loaded document must also be confirmed by the answer
    // before it is recorded as authorised.
    if (autorizado(cStat) && doc.Confirmado()) {
        const TProcMDFe& p = doc.MDFe().procMDFe;
        const std::string chave = p.chMDFe.empty() ? doc.NumID() : p.chMDFe;
        gravarAutorizacao(Id, doc.XMLOriginal(), chave, p.nProt, p.dhRecbto);
        // In the run over the pending ones the current row may be another manifest, which must not
        // receive this one's protocol.
        if (comLinha(TabelaPrincipal) && inteiro(TabelaPrincipal, "ID") == Id)
            mostrarAutorizacao(doc.XMLOriginal(), chave, p.nProt, p.dhRecbto);
        return TEnvioRetomado::Autorizado;
    }
    // The authority does not know the key: nothing went out.
    if (cStat == 217) {
        devolverAoUsuario(Id);
        return TEnvioRetomado::Ausente;
    }
    // The error text survives only when no status came. Status 100 with a document not confirmed
    // gives "100 - " followed by the authority's reason, even after an exception.
    if (Falha.empty() || cStat != 0) Falha = std::to_string(cStat) + " - " + consulta.XMotivo;
    return TEnvioRetomado::Pendente;
}

// Makes the manifest editable and sendable again after the key was found to be absent.
void TDMManifesto::devolverAoUsuario(int Id) {
    // The document kept as sent goes with the kept sending (a contingency
    // manifest keeps its own, which is no sending).
    NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        // The protocol condition leaves a row alone if it has been authorised in the meantime.
        q.SQL().SetText("update MANIFESTO set MDFE_XML_ENVIO = null, MDFE_XML = iif(TIPO_EMISSAO = 2, MDFE_XML, null) "
                        "where ID = :ID and MDFE_PROTOCOLO_AUTORIZACAO is null");
        q.ParamByName("ID")->SetAsInteger(Id);
        q.ExecQuery();
    });
    TDataSet& m = TabelaPrincipal;
    // A contingency row lost nothing but its kept sending, so the one on screen needs no change;
    // neither does a row of another ID.
    if (!comLinha(m) || inteiro(m, "ID") != Id || m.FieldByName("TIPO_EMISSAO")->AsInteger() == 2) return;
    // In edit the field is cleared in place, as reading the row again would disturb the user's
    // open changes; in browse the committed row is simply read again.
    if (editando(m))
        m.FieldByName("MDFE_XML")->Clear();
    else
        TabelaPrincipal.RefreshRecord();
}

// True means settled, either as authorised or as unknown to the authority; false that nothing was
// waiting. While the answer stays unknown it throws, so a caller cannot go on to a new sending by
// mistake.
bool TDMManifesto::resolverEnvioGuardado() {
    TDataSet& m = TabelaPrincipal;
    if (!comLinha(m) || !aparado(m, "MDFE_PROTOCOLO_AUTORIZACAO").empty()) return false;
    const int id = inteiro(m, "ID");
    std::string falha;
    switch (retomarEnvio(id, falha)) {
        case TEnvioRetomado::Nenhum: return false;
        case TEnvioRetomado::Autorizado:
            // Read again before the message, which takes the protocol from the row; in edit
            // mostrarAutorizacao has already filled it in.
            if (!editando(m)) TabelaPrincipal.RefreshRecord();
            ui::MessageBox("Informação",
                           "O MDF-e está autorizado na SEFAZ.\r\rProtocolo de autorização: " +
                               aparado(m, "MDFE_PROTOCOLO_AUTORIZACAO"),
                           ui::mtInformation, ui::mbOK);
            return true;
        case TEnvioRetomado::Ausente:
            ui::MessageBox("Informação",
                           "O MDF-e não consta na SEFAZ: o envio sem resposta não chegou a ela.\r\rO manifesto pode ser "
                           "alterado e enviado novamente.",
                           ui::mtInformation, ui::mbOK);
            return true;
        case TEnvioRetomado::Pendente: break;
    }
    throw envioPendente(id, falha);
}

// Builds the exception and leaves the throwing to the caller. The key comes from the document that
// retomarEnvio left in the list, or the ID stands in when the list is empty.
rtl::Exception TDMManifesto::envioPendente(int Id, const std::string& Falha) {
    return rtl::Exception(rtl::Format(
        "O MDF-e %s foi enviado à SEFAZ e a resposta não chegou; a consulta da sua situação não o resolveu (%s).\r\r"
        "Nenhum MDF-e novo será enviado: consulte a situação do MDF-e novamente.",
        {FMDFe->Manifestos().Count() > 0 ? FMDFe->Manifestos()[0].NumID() : std::to_string(Id), Falha}));
}

int TDMManifesto::RetomarEnviosPendentes() {
    std::vector<int> ids;
    NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText("select ID from MANIFESTO where MDFE_XML_ENVIO is not null and MDFE_PROTOCOLO_AUTORIZACAO is "
                        "null order by ID");
        q.ExecQuery();
        // The IDs are gathered first and the queries made after this transaction has ended,
        // because each one waits on the authority and opens transactions of its own.
        for (; !q.Eof(); q.Next()) ids.push_back(q.Fields(0)->AsInteger());
    });
    int autorizados = 0;
    for (int id : ids) {
        try {
            // The bool counts as 0 or 1, so two authorised out of five give 2. One that stays
            // pending adds 0 and is not logged, as RetomarEnvio returns false for it without
            // throwing.
            autorizados += RetomarEnvio(id);
        } catch (const std::exception& e) {
            // An error in one manifest is logged and the loop goes on with the next.
            quarv::GravarLog(rtl::Format("[E] MDF-e %d: a consulta do envio pendente falhou: %s", {id, std::string(e.what())}));
        }
    }
    return autorizados;
}

void TDMManifesto::EmitirEImprimir() {
    TDataSet& m = TabelaPrincipal;
    if (!comLinha(m) || aparado(m, "MODELO") != "58") return;
    // XML without a key, outside edit, is what a lost answer leaves behind. A signed contingency
    // manifest can look the same, but it has no kept sending: resolverEnvioGuardado returns false,
    // the next branch is skipped because the XML is there, and the document is printed.
    if (!m.FieldByName("MDFE_XML")->IsNull() && aparado(m, "MDFE_CHAVE").empty() && !db::InEditModes(m.State()) &&
        resolverEnvioGuardado()) {
        // Sent and its answer lost: the query settled it, nothing is sent.
        if (aparado(m, "MDFE_PROTOCOLO_AUTORIZACAO").empty()) return;
    } else if (m.FieldByName("MDFE_XML")->IsNull()) {
        // A new row must be saved first, since guardarEnvio updates the committed row by its ID
        // and would find none.
        if (m.State() == db::TDataSetState::dsInsert && !Gravar()) return;
        if (m.State() == db::TDataSetState::dsBrowse) Alterar();
        // The error is held back until the row is saved: after a timeout the edit carries the
        // document that went out, and leaving at once would lose the lock on the manifest.
        std::exception_ptr erro;
        try {
            // A sending whose answer was lost is settled first: by the
            // authority's answer, never a second sending while it is unknown.
            std::string falha;
            const TEnvioRetomado retomado = retomarEnvio(inteiro(m, "ID"), falha);
            if (retomado == TEnvioRetomado::Pendente) throw envioPendente(inteiro(m, "ID"), falha);
            // Nenhum and Ausente both go on to a fresh build; after Autorizado the row already
            // shows the protocol and only the saving and printing remain.
            if (retomado != TEnvioRetomado::Autorizado) {
                GerarMDFe();
                EnviarMDFe();
            }
        } catch (...) {
            erro = std::current_exception();
        }
        const bool gravado = Gravar();
        // The sending's error goes before a failed save, so the user is told the first cause.
        if (erro) std::rethrow_exception(erro);
        if (!gravado) return;
    }
    // Reached by authorised manifests and by those kept in contingency; a refused or unconfirmed
    // one has no XML and is not printed.
    if (!m.FieldByName("MDFE_XML")->IsNull()) ModuloImpressao().Imprimir(inteiro(m, "ID"), true);
}

void TDMManifesto::VisualizarDAMDFE() {
    TDataSet& m = TabelaPrincipal;
    if (!comLinha(m) || aparado(m, "MODELO") != "58") return;
    if (!texto(m, "MDFE_XML").empty()) {
        ModuloImpressao().Visualizar(inteiro(m, "ID"));
        return;
    }
    ui::MessageDlg("ATENÇÃO!\r\n\r\nMDF-e sem autorização de uso pela SEFAZ. Não consta protocolo de autorização de "
                   "uso.\r\n\r\nA visualização do DAMDFE será exibida estritamente para conferência.",
                   ui::mtWarning, ui::mbOK);
    // Built in the component for display, neither signed nor stored on the row. If the number has
    // no key code yet, this build creates it, and the later issue uses the same one.
    GerarMDFe();
    ModuloImpressao().ImprimirManifesto(*FMDFe, false);
}

// ---- Event prints ----

void TDMManifesto::ImprimirInclusaoCondutor() {
    // Prints the event of the driver row the user stands on, so an empty list has nothing to
    // print.
    if (!comLinha(dstMotoristas)) return;
    ModuloImpressao().ImprimirEventoInclusaoCondutor(inteiro(dstMotoristas, "ID"),
                                                     inteiro(dstMotoristas, "SEQUENCIAL_EVENTO"));
}

void TDMManifesto::ImprimirInclusaoDFe() {
    TDataSet& m = TabelaPrincipal;
    if (!comLinha(m) || aparado(m, "MODELO") != "58" || !comLinha(TabelaDetalhe)) return;
    // Only a document line whose TIPO_ENVIO is 2 has an inclusion event to print; the others end
    // without a message.
    if (inteiro(TabelaDetalhe, "TIPO_ENVIO") != 2) return;
    ModuloImpressao().ImprimirEventoInclusaoDFe(inteiro(TabelaDetalhe, "ID"), inteiro(TabelaDetalhe, "SEQUENCIAL_EVENTO"));
}

void TDMManifesto::ImprimirPagamento() {
    TDataSet& m = TabelaPrincipal;
    // The payment event hangs on the manifest itself, so its condition is read from the main row
    // and not from the payment rows.
    if (!comLinha(m) || aparado(m, "MODELO") != "58" || inteiro(m, "MDFE_TIPO_ENVIO_PAGAMENTO") != 2) return;
    ModuloImpressao().ImprimirEventoPagamento(inteiro(m, "ID"));
}

}  // namespace quarv
