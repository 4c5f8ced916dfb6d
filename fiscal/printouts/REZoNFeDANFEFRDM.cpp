/*
 * Fills in-memory data sets from an NF-e, an event or a voided range, lays them out with a report
 * template and sends the pages to a preview, a printer or a PDF. A PrepareReport method loads the
 * template, points FNFe, FEvento or FInutilizacao at the document, runs the Carrega methods and
 * calls Preparar, which leaves the pages in FPaginas. VisualizarOuImprimir and ExportarPDF use
 * those pages, and output nothing unless FPreparouPaginas is set. During the layout
 * frxReportBeforePrint reads FNFe and the loaded sets, so they must stay valid until Preparar
 * returns.
 */
#include "fiscal/printouts/REZoNFeDANFEFRDM.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeDANFEClass.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/pcnEventoNFe.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/pcnRetConsSitNFe.h"
#include "fiscal/printouts/ConjuntosImpressao.h"
#include "fiscal/printouts/REZoNFeDANFEFR.h"
#include "platform/db/DBClient.h"
#include "platform/report/Barcode.h"
#include "platform/report/Picture.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TClientDataSet;
using db::TFieldType;

// Shared by all fillers. Null means the default spooler, which is looked up at the time of
// printing.
report::TSpooler* TREZoNFeFRClass::Spooler = nullptr;
// When set, it receives the preview form in place of ShowModal and must not delete it:
// VisualizarOuImprimir does that afterwards.
std::function<void(report::TFormVisualizaRelatorio&)> TREZoNFeFRClass::MostrarPreview;

namespace {

const char* const kCRLF = "\r\n";
const char* const kCR = "\r";

// The catalogue: "Name:Type[size]" joined by ";". S text, F float, I integer,
// D date-time, B boolean, M blob, G picture blob.
using TDefinicao = impressao::TDefinicaoConjunto;

// Templates address these sets and fields by name, so renaming one breaks them. The sizes fit the
// formatted text: DEmi has 19 places for "dd/mm/yyyy hh:nn:ss", DSaiEnt 10 for the date alone.
// Eventos and Inutilizacao have no fields here; they get them from kEventos and kInutilizacao on
// their first load.
const TDefinicao kConjuntos[] = {
    {"Identificacao",
     "Id:S44;Versao:F;Chave:S60;cUF:S2;cNF:S9;NatOp:S60;IndPag:S1;Mod_:S2;Serie:S3;NNF:S11;DEmi:S19;DSaiEnt:S10;"
     "TpNF:S1;CMunFG:S7;TpImp:S1;TpEmis:S1;CDV:S1;TpAmb:S1;FinNFe:S1;ProcEmi:S1;VerProc:S6;HoraSaida:S10;"
     "MensagemFiscal:S200;URL:S1000;xPed:S20"},
    {"Emitente",
     "CNPJ:S18;XNome:S60;XFant:S60;XLgr:S60;Nro:S60;XCpl:S60;XBairro:S60;CMun:S7;XMun:S60;UF:S2;CEP:S9;CPais:S4;"
     "XPais:S60;Fone:S17;IE:S15;IM:S15;IEST:S15;CRT:S1;DESCR_CST:S30;DADOS_ENDERECO:S1000"},
    {"Destinatario",
     "CNPJCPF:S20;XNome:S60;XLgr:S60;Nro:S60;XCpl:S60;XBairro:S60;CMun:S7;XMun:S60;UF:S2;CEP:S9;CPais:S4;"
     "XPais:S60;Fone:S17;IE:S18;Consumidor:S400"},
    {"DadosProdutos",
     "CProd:S60;cEAN:S60;XProd:S120;infAdProd:S1200;NCM:S9;EXTIPI:S8;genero:S8;CFOP:S5;UCom:S6;QCom:F;VUnCom:F;"
     "VProd:S18;cEANTrib:S60;UTrib:S6;QTrib:F;vUnTrib:F;vFrete:S18;vOutro:S18;vSeg:S18;vDesc:S18;ORIGEM:S1;"
     "CST:S3;vBC:S18;pICMS:S18;vICMS:S18;vIPI:S18;vIPIDevol:S18;pIPI:S18;VTotTrib:S18;ChaveNFe:S50;vISSQN:S18;"
     "vBcISSQN:S18;vBcST:S18;pMVAST:S18;pICMSST:S18;vICMSST:S18;DescricaoProduto:S10000;Unidade:S14;"
     "Quantidade:S50;ValorUnitario:S50;ValorLiquido:S18;ValorAcrescimos:S18;ValorDescontos:S18;xPed:S15;"
     "nItemPed:I"},
    {"Parametros",
     "poscanhoto:S1;ResumoCanhoto:S200;Mensagem0:S60;Imagem:S256;Sistema:S300;Usuario:S60;Site:S60;Email:S60;"
     "Desconto:S60;TotalLiquido:S60;ChaveAcesso_Descricao:S90;Contingencia_ID:S36;Contingencia_Descricao:S60;"
     "Contingencia_Valor:S60;LinhasPorPagina:I;LogoExpandido:S1;DESCR_CST:S30;ConsultaAutenticidade:S300;"
     "sDisplayFormat:S25;iFormato:I;Casas_qCom:I;Casas_vUnCom:I;Mask_qCom:S30;Mask_vUnCom:S30;LogoCarregado:M;"
     "QrCodeCarregado:G;QrCodeLateral:S1;ImprimeEm1Linha:S1;ImprimeEmDuasLinhas:S1;DescricaoViaEstabelec:S30;"
     "QtdeItens:I;ExpandirDadosAdicionaisAuto:S1;ImprimeDescAcrescItem:I;nProt:S30;dhRecbto:D;"
     "poscanhotolayout:S1;ExibeICMSDesoneradoComoDesconto:B"},
    {"Duplicatas", "NDup:S60;DVenc:S10;VDup:F;ChaveNFe:S50"},
    {"CalculoImposto",
     "VBC:F;VICMS:F;VBCST:F;VST:F;VProd:F;VFrete:F;VSeg:F;VDesc:F;vICMSDeson:F;VII:F;VIPI:F;VPIS:F;VCOFINS:F;"
     "VOutro:F;VNF:F;VTotTrib:F;VTribPerc:F;VTribFonte:S100;vTotPago:F;vTroco:F;ValorApagar:F;VFCP:F;VFCPST:F;"
     "VFCPSTRet:F;VIPIDevol:F"},
    {"Transportador", "ModFrete:S20;CNPJCPF:S18;XNome:S60;IE:S15;XEnder:S60;XMun:S60;UF:S2"},
    {"Veiculo", "PLACA:S8;UF:S2;RNTC:S20"},
    {"Volumes", "QVol:F;Esp:S60;Marca:S60;NVol:S60;PesoL:F;PesoB:F"},
    {"Eventos", ""},
    {"ISSQN", "vSERV:F;vBC:F;vISS:F;vDescIncond:F;vISSRet:F"},
    {"Fatura", "iForma:I;Pagamento:S20;nFat:S60;vOrig:F;vDesc:F;vLiq:F"},
    {"LocalRetirada",
     "CNPJ:S18;XLgr:S60;Nro:S60;XCpl:S60;XBairro:S60;CMun:S7;XMun:S60;UF:S2;XNome:S60;CEP:S9;CPais:S4;XPais:S60;"
     "Fone:S17;IE:S15"},
    {"LocalEntrega",
     "CNPJ:S18;XLgr:S60;Nro:S60;XCpl:S60;XBairro:S60;CMun:S7;XMun:S60;UF:S2;XNome:S60;CEP:S9;CPais:S4;XPais:S60;"
     "Fone:S17;IE:S15"},
    {"InformacoesAdicionais", "OBS:S6900;LinhasOBS:I;MensagemSEFAZ:S200"},
    {"Pagamento", "tPag:S50;vPag:F;vTroco:F;CNPJ:S50;tBand:S50;cAut:S20"},
    {"Inutilizacao", ""},
};

// Serie, Numero and MesAno are cut out of the access key when the row is loaded. The memo fields
// (M) hold texts without a fixed limit, such as a correction.
const char* const kEventos =
    "DescricaoTipoEvento:S150;Modelo:S2;Serie:S3;Numero:S9;MesAno:S5;Barras:S44;ChaveAcesso:S60;cOrgao:I;"
    "tpAmb:S100;dhEvento:D;TipoEvento:S6;DescEvento:S100;nSeqEvento:I;versaoEvento:S10;cStat:I;xMotivo:S100;"
    "nProt:S20;dhRegEvento:D;xJust:M;xCondUso:M;xCorrecao:M";
const char* const kInutilizacao =
    "ID:S44;CNPJ:S20;nProt:S20;Modelo:I;Serie:I;Ano:I;nNFIni:I;nNFFin:I;xJust:S50;versao:S20;TpAmb:S32;"
    "verAplic:S20;cStat:I;xMotivo:S50;cUF:S2;dhRecbto:D";

// The order in which the sets are handed to the report. A name added here must also be in
// kConjuntos, because DataSet looks it up there.
const char* const kOrdem[] = {"Identificacao", "Emitente",      "Destinatario",  "DadosProdutos",
                              "CalculoImposto", "Transportador", "Veiculo",       "Volumes",
                              "Eventos",        "ISSQN",         "Fatura",        "LocalRetirada",
                              "LocalEntrega",   "InformacoesAdicionais", "Pagamento", "Parametros",
                              "Duplicatas",     "Inutilizacao"};

using impressao::definir;
using impressao::TLinha;
using impressao::fone;
using impressao::documento;
using impressao::alfanum;

std::string valor(double v) { return FormatarValorDANFE(v); }
std::string valor(rtl::Currency v) { return FormatarValorDANFE(v); }
std::string data(rtl::TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy", d); }
std::string dataHora(rtl::TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", d); }
std::string num(int v) { return rtl::IntToStr(v); }

// Formats a postal code kept as a number, which has lost its leading zeros. Up to five digits are
// taken as the first part alone: 1310 becomes "01310" and then "01310-000". Longer ones are filled
// up to eight: 1310100 becomes "01310-100". A sign is dropped.
std::string cep(int v) {
    std::string d = num(v < 0 ? -v : v);
    if (d.size() < 5) d = rtl::PadLeft(d, 5, '0');
    if (d.size() == 5) d += "000";
    else d = rtl::PadLeft(d, 8, '0');
    return d.substr(0, 5) + "-" + d.substr(5, 3);
}

// The success flag is discarded, so the caller uses whatever version the conversion returns.
TpcnVersaoDF versaoDF(double v) {
    bool ok = false;
    return DblParaVersaoDF(ok, v);
}

// Status codes that put "NFE CANCELADA" on the printout.
bool cancelada(int cStat) { return cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155; }
// Status codes that select the denial message and the denial heading of the protocol.
bool denegada(int cStat) { return cStat == 110 || cStat == 301 || cStat == 302 || cStat == 303; }

// The lines of a text, each ending with CR LF.
std::string normalizarLinhas(const std::string& t) {
    std::string r;
    size_t i = 0;
    while (i < t.size()) {
        size_t e = t.find_first_of("\r\n", i);
        if (e == std::string::npos) {
            r += t.substr(i) + kCRLF;
            break;
        }
        r += t.substr(i, e - i) + kCRLF;
        // CR LF is skipped as one break and a lone CR or LF as one as well, so "a\nb\r\nc" gives
        // three lines, and an empty line between two breaks is kept.
        i = e + (t.compare(e, 2, kCRLF) == 0 ? 2 : 1);
    }
    return r;
}

// Reads a field of the current row as text. A closed or empty set, an unknown field and a null all
// give "", so the callers can ask before anything was loaded.
std::string campo(TClientDataSet* ds, const char* nome) {
    if (!ds || !ds->Active() || ds->IsEmpty()) return {};
    db::TField* f = ds->FindField(nome);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

}  // namespace

// The owner holds the options and is used without further checks everywhere below, so a null one
// is refused here. It is not owned and must outlive the filler.
TREZoNFeFRClass::TREZoNFeFRClass(TREZoDFeDANFeReport* AOwner) : FDANFEClassOwner(AOwner) {
    if (!AOwner) throw EREZoNFeException("AOwner deve ser do tipo TREZoDFeDANFeReport");
    FfrxReport = std::make_unique<report::TReport>();
    FConjuntos = impressao::CriarConjuntos(kConjuntos);
    // The callback keeps this object's address, which holds because the report is a member and
    // goes away with it.
    FfrxReport->SetOnBeforePrint([this](report::TBeforePrintItem& i) { frxReportBeforePrint(i); });
    // Lists of a data set inside one text: DUPLICATAS() the invoice and its
    // instalments, LINHAS('Set', 'Field') the field of every row, one a line.
    FfrxReport->AddUserFunction(
        [this](const std::string& nome, const std::vector<rtl::Variant>& a) -> std::optional<rtl::Variant> {
            // The number of arguments is part of the match; any other call gets nullopt, meaning
            // it is not one of ours.
            if (nome == "DUPLICATAS" && a.empty()) return rtl::Variant(TextoDuplicatas());
            if (nome == "LINHAS" && a.size() == 2) return rtl::Variant(Linhas(a[0].AsString(), a[1].AsString()));
            return std::nullopt;
        });
}

// Joins the invoice and the instalments into one line, five spaces apart, as in "Nº 001  Venc.
// 10/04/2024  R$ ...". It moves the current row of both sets and leaves Duplicatas at its end.
std::string TREZoNFeFRClass::TextoDuplicatas() {
    std::string r;
    TClientDataSet* f = DataSet("Fatura");
    if (f->Active() && !f->IsEmpty()) {
        f->First();
        // CarregaFatura can leave a row that has only the form of payment; without an invoice
        // number there is nothing to show from it.
        if (!f->FieldByName("nFat")->IsNull())
            r = "Fatura: " + f->FieldByName("nFat")->AsString() + "   Valor original: " +
                valor(f->FieldByName("vOrig")->AsFloat()) + "   Desconto: " + valor(f->FieldByName("vDesc")->AsFloat()) +
                "   Valor líquido: " + valor(f->FieldByName("vLiq")->AsFloat());
    }
    TClientDataSet* d = DataSet("Duplicatas");
    if (d->Active())
        for (d->First(); !d->Eof(); d->Next()) {
            if (!r.empty()) r += "     ";
            r += "Nº " + d->FieldByName("NDup")->AsString() + "  Venc. " + d->FieldByName("DVenc")->AsString() +
                 "  R$ " + valor(d->FieldByName("VDup")->AsFloat());
        }
    return r;
}

// The formatter passed along gives numeric fields the same look as the other amounts of the
// printout.
std::string TREZoNFeFRClass::Linhas(const std::string& conjunto, const std::string& nome) {
    return impressao::linhas(DataSet(conjunto), conjunto, nome, [](double v) { return valor(v); });
}

TREZoNFeFRClass::~TREZoNFeFRClass() = default;

TClientDataSet* TREZoNFeFRClass::DataSet(const std::string& nome) const {
    return impressao::ConjuntoPorNome(FConjuntos, nome);
}

TREZoNFeDANFEClass* TREZoNFeFRClass::DANFE() const { return dynamic_cast<TREZoNFeDANFEClass*>(FDANFEClassOwner); }
TREZoNFeDANFCEClass* TREZoNFeFRClass::DANFCE() const { return dynamic_cast<TREZoNFeDANFCEClass*>(FDANFEClassOwner); }

// The old registrations are cleared first, so repeated preparations with the same report do not
// pile them up.
void TREZoNFeFRClass::SetDataSetsToFrxReport() {
    FfrxReport->ClearDataSets();
    for (const char* n : kOrdem) FfrxReport->SetDataSet(n, DataSet(n));
}

// Adds a line to Mensagem0 of the row being written. It must run between Nova and Post of
// CarregaParametros, since it sets the field directly.
void TREZoNFeFRClass::AdicionaMensagem(const std::string& texto) {
    TClientDataSet* p = DataSet("Parametros");
    db::TField* f = p->FieldByName("Mensagem0");
    std::string atual = f->IsNull() ? std::string() : f->AsString();
    if (!atual.empty()) atual += kCRLF;
    std::string r = rtl::Trim(atual + texto);
    // The field has 60 places and a longer text is cut. "SEM VALOR FISCAL", a line break and "NFE
    // CANCELADA" already take 31, so a further message may lose its end.
    f->SetAsString(rtl::Length(r) > f->Size() ? rtl::Copy(r, 1, f->Size()) : r);
}

std::string TREZoNFeFRClass::RemoveAcentos(const std::string& texto) {
    return impressao::semAcentosMaiusculas(texto, true);
}

// ---------------------------------------------------------------------------
// Loading a document

void TREZoNFeFRClass::CarregaDadosNFe() {
    // The order matters: CarregaDadosProdutos looks at Parametros and CarregaDestinatario reads
    // the model from Identificacao, so those two sets are filled before them. FNFe must be set,
    // because most of these methods dereference it unchecked.
    CarregaParametros();
    CarregaIdentificacao();
    CarregaEmitente();
    CarregaDestinatario();
    CarregaDadosProdutos();
    CarregaCalculoImposto();
    CarregaTransportador();
    CarregaVeiculo();
    CarregaVolumes();
    CarregaDuplicatas();
    CarregaISSQN();
    CarregaLocalRetirada();
    CarregaLocalEntrega();
    CarregaFatura();
    CarregaPagamentos();
    CarregaInformacoesAdicionais();
}

// Writes the single row of options, messages and protocol texts. It is the one loader that also
// works without a note: CarregaDadosInutilizacao calls it with FNFe null, and then only the
// owner's options are filled.
void TREZoNFeFRClass::CarregaParametros() {
    TREZoDFeDANFeReport& o = *FDANFEClassOwner;
    TREZoNFeDANFEClass* danfe = DANFE();
    TREZoNFeDANFCEClass* danfce = DANFCE();
    TLinha l(*DataSet("Parametros"));
    l.Nova();
    l.S("ConsultaAutenticidade", "Consulta de autenticidade no portal nacional da NF-e" + std::string(kCR) +
                                     PortalNacionalNFe + " ou no site da Sefaz autorizadora");
    l.B("ExibeICMSDesoneradoComoDesconto", o.ExibeICMSDesoneradoComoDesconto);
    if (danfe) {
        l.S("poscanhoto", num(danfe->PosCanhoto));
        l.S("poscanhotolayout", num(danfe->PosCanhotoLayout));
    }
    // The default text of the portal is set above for both kinds; this field exists for the
    // consumer's note alone.
    if (danfce) l.S("DescricaoViaEstabelec", danfce->ViaConsumidor ? "Via Consumidor" : "Via Estabelecimento");
    // A note without an Id counts as no note, so messages, protocol and item count stay empty.
    if (FNFe && !FNFe->infNFe.ID().empty()) {
        const TNFe& n = *FNFe;
        if (danfe && danfe->ExibeResumoCanhoto)
            l.S("ResumoCanhoto", !danfe->TextoResumoCanhoto.empty()
                                     ? danfe->TextoResumoCanhoto
                                     : "Emissão: " + data(n.Ide.dEmi) + "  Dest/Reme: " + n.Dest.xNome +
                                           "  Valor Total: " + valor(n.Total.ICMSTot.vNF));
        // A note of normal emission without its authorisation has no fiscal
        // value (a contingency's printout stands for it until then).
        const bool semAutorizacao = o.Protocolo.empty() && n.procNFe.nProt.empty();
        // A normal note without a protocol gets this and the message about the missing
        // authorisation; one issued in contingency gets only the latter, unless it is from the
        // test environment.
        if (n.Ide.tpAmb == taHomologacao || (semAutorizacao && n.Ide.tpEmis == teNormal))
            AdicionaMensagem("SEM VALOR FISCAL");
        // The owner's flag marks a cancellation that the note's own status does not yet show.
        if (cancelada(n.procNFe.cStat) || o.Cancelada) AdicionaMensagem("NFE CANCELADA");
        if (denegada(n.procNFe.cStat)) AdicionaMensagem("NFe DENEGADA pelo Fisco");
        if (semAutorizacao) AdicionaMensagem("Sem Autorização de Uso da SEFAZ");
        if (n.Ide.tpImp == tiSimplificado) AdicionaMensagem("EMISSÃO NORMAL");
        // Number and date in one text; a receipt date of zero is left out instead of being printed
        // as the zero date.
        auto protocoloRecebido = [&] {
            return n.procNFe.nProt + " " + (n.procNFe.dhRecbto == 0 ? std::string() : dataHora(n.procNFe.dhRecbto));
        };
        switch (n.Ide.tpEmis) {
        case teContingencia:
        case teFSDA: {
            // These two kinds show a second key computed from the note where the others show a
            // protocol. The portal line is blanked for them.
            std::string chave = TREZoNFe::GerarChaveContingencia(n);
            l.S("ChaveAcesso_Descricao", "CHAVE DE ACESSO");
            l.S("Contingencia_ID", chave);
            l.S("Contingencia_Descricao", "DADOS DA NF-E");
            l.S("Contingencia_Valor", FormatarChaveAcesso(chave));
            l.S("ConsultaAutenticidade", "");
            break;
        }
        case teDPEC:
            // An authorisation already received takes precedence over the registration number,
            // which can only come from the owner's Protocolo.
            if (!n.procNFe.nProt.empty()) {
                l.S("Contingencia_Descricao", "PROTOCOLO DE AUTORIZAÇÃO DE USO");
                l.S("Contingencia_Valor", protocoloRecebido());
            } else {
                l.S("Contingencia_Descricao", "NÚMERO DE REGISTRO DPEC");
                if (!o.Protocolo.empty()) l.S("Contingencia_Valor", o.Protocolo);
            }
            break;
        case teOffLine:
            l.S("Contingencia_Valor", protocoloRecebido());
            l.S("nProt", n.procNFe.nProt);
            l.D("dhRecbto", n.procNFe.dhRecbto);
            break;
        default: {
            l.S("ChaveAcesso_Descricao", "CHAVE DE ACESSO");
            l.S("Contingencia_ID", "");
            // The heading follows the status: cancellation first, then denial, and authorisation
            // for the rest.
            l.S("Contingencia_Descricao", o.Cancelada || n.procNFe.cStat == 101 || n.procNFe.cStat == 151 ||
                                                  n.procNFe.cStat == 155
                                              ? "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"
                                          : denegada(n.procNFe.cStat) ? "PROTOCOLO DE DENEGAÇÃO DE USO"
                                                                      : "PROTOCOLO DE AUTORIZAÇÃO DE USO");
            // The owner's text replaces the note's protocol as a whole, number and date.
            if (o.Protocolo.empty()) {
                l.S("Contingencia_Valor",
                    n.procNFe.nProt.empty() ? std::string("NFe sem Autorização de Uso da SEFAZ") : protocoloRecebido());
                l.S("nProt", n.procNFe.nProt);
                l.D("dhRecbto", n.procNFe.dhRecbto);
            } else {
                l.S("Contingencia_Valor", o.Protocolo);
                // The text is split at its first hyphen: "935240000000777 - 05/03/2024 08:31:02"
                // gives the number on the left and the date on the right. Hyphens further on stay
                // in the date part.
                size_t h = o.Protocolo.find('-');
                if (h != std::string::npos) {
                    l.S("nProt", rtl::Trim(o.Protocolo.substr(0, h)));
                    rtl::TDateTime d = 0;
                    std::string quando = rtl::Trim(o.Protocolo.substr(h + 1));
                    try {
                        d = rtl::StrToDateTime(quando);
                    } catch (const std::exception&) {
                        // A date that cannot be read becomes zero, so a free text in Protocolo
                        // does not stop the printing.
                        d = 0;
                    }
                    l.D("dhRecbto", d);
                } else {
                    l.S("nProt", rtl::Trim(o.Protocolo));
                    l.D("dhRecbto", 0);
                }
            }
            break;
        }
        }
        l.I("QtdeItens", n.Det.Count());
    }
    {
        TClientDataSet* p = DataSet("Parametros");
        db::TField* m = p->FieldByName("Mensagem0");
        std::string msg = m->IsNull() ? std::string() : m->AsString();
        if (!msg.empty()) msg += "\n\r";
        // The watermark text belongs to the template DANFE class only, so it needs a cast of its
        // own. It goes after the status messages, which is why the field is read back first.
        if (auto* fr = dynamic_cast<TREZoNFeDANFEFR*>(FDANFEClassOwner)) msg += fr->MarcaDaguaMSG;
        l.S("Mensagem0", msg);
    }
    l.S("LogoExpandido", o.ExpandeLogoMarca ? "1" : "0");
    l.S("Sistema", !o.Sistema.empty() ? o.Sistema : CreditoSistema);
    l.S("Usuario", o.Usuario.empty() ? std::string() : " - " + o.Usuario);
    l.S("Site", o.Site);
    l.S("Email", o.Email);
    l.S("Desconto", danfe && danfe->ImprimeDescPorPercentual ? "%" : "VALOR");
    l.S("TotalLiquido", o.ImprimeTotalLiquido ? "LÍQUIDO" : "TOTAL");
    // The number of lines per page is not computed here; the field is filled so that a template
    // reading it finds a number.
    l.I("LinhasPorPagina", 0);
    l.S("ExpandirDadosAdicionaisAuto", danfe && danfe->ExpandirDadosAdicionaisAuto ? "S" : "N");
    l.S("sDisplayFormat", ",0.%.*d");
    l.I("iFormato", o.CasasDecimais.Formato);
    l.S("Mask_qCom", o.CasasDecimais.MaskqCom);
    l.S("Mask_vUnCom", o.CasasDecimais.MaskvUnCom);
    l.I("Casas_qCom", o.CasasDecimais.qCom());
    l.I("Casas_vUnCom", o.CasasDecimais.vUnCom());
    if (danfce) {
        l.S("ImprimeEm1Linha", danfce->ImprimeEmUmaLinha() ? "S" : "N");
        l.S("ImprimeEmDuasLinhas", danfce->ImprimeEmDuasLinhas() ? "S" : "N");
        l.S("QrCodeLateral", danfce->ImprimeQRCodeLateral ? "S" : "N");
        // The same field takes a yes or no from the consumer's note, written as 1 or 0, and a
        // number from the DANFE.
        l.I("ImprimeDescAcrescItem", danfce->ImprimeDescAcrescItem ? 1 : 0);
    } else if (danfe) {
        l.I("ImprimeDescAcrescItem", danfe->ImprimeDescAcrescItem);
    }
    if (!o.Logo.empty()) {
        // A logo names a file or carries the picture itself; bytes that are
        // no picture (signature and size checked first) give no logo.
        bool arquivo = o.Logo.size() < 4096 && o.Logo.find('\0') == std::string::npos && rtl::FileExists(o.Logo);
        std::string bytes = arquivo ? rtl::ReadFileBytes(o.Logo) : o.Logo;
        if (report::IsPicture(bytes)) {
            // The field also works as a flag: frxReportBeforePrint shows the logo only when Imagem
            // is not empty, so an embedded picture needs some text here too.
            l.S("Imagem", arquivo ? o.Logo : std::string("(imagem)"));
            l.M("LogoCarregado", bytes);
        }
    }
    l.Post();
}

// Writes the row that identifies the note. CarregaDestinatario reads Mod_ from it afterwards.
void TREZoNFeFRClass::CarregaIdentificacao() {
    const TNFe& n = *FNFe;
    TREZoNFeDANFEClass* danfe = DANFE();
    TREZoNFeDANFCEClass* danfce = DANFCE();
    TLinha l(*DataSet("Identificacao"));
    l.Nova();
    // The Id starts with letters, so only its digits, the access key, are kept and formatted.
    std::string id = rtl::SomenteNumeros(n.infNFe.ID());
    l.S("Id", id);
    l.F("Versao", n.infNFe.Versao);
    l.S("Chave", FormatarChaveAcesso(id));
    l.S("cUF", num(n.Ide.cUF));
    l.S("cNF", num(n.Ide.cNF));
    l.S("NatOp", n.Ide.natOp);
    l.S("IndPag", IndicadorPagamentoParaStr(n.Ide.indPag));
    l.S("Mod_", num(n.Ide.modelo));
    l.S("Serie", num(n.Ide.serie));
    bool formatar = (danfe && danfe->FormatarNumeroDocumento) || (danfce && danfce->FormatarNumeroDocumento);
    l.S("NNF", formatar ? FormatarNumeroDocumento(num(n.Ide.nNF)) : num(n.Ide.nNF));
    // Model 65 shows the time of emission, which takes all 19 places of the field; the others show
    // the date alone.
    l.S("DEmi", n.Ide.modelo == 65 ? dataHora(n.Ide.dEmi) : data(n.Ide.dEmi));
    l.S("DSaiEnt", n.Ide.dSaiEnt == 0 ? std::string() : data(n.Ide.dSaiEnt));
    l.S("TpNF", TipoNFParaStr(n.Ide.tpNF));
    l.S("CMunFG", num(n.Ide.cMunFG));
    l.S("TpImp", TipoImpressaoParaStr(n.Ide.tpImp));
    l.S("TpEmis", TipoEmissaoParaStr(n.Ide.tpEmis));
    l.S("CDV", num(n.Ide.cDV));
    l.S("TpAmb", TipoAmbienteParaStr(n.Ide.tpAmb));
    l.S("FinNFe", FinalidadeNFeParaStr(n.Ide.finNFe));
    l.S("ProcEmi", ProcessoEmissaoParaStr(n.Ide.procEmi));
    l.S("VerProc", n.Ide.verProc);
    // The time in the fixed Brazilian format, whatever the machine's.
    rtl::TDateTime hora = n.infNFe.Versao == 2.0 ? n.Ide.hSaiEnt : n.Ide.dSaiEnt;
    // The whole part of a date-time is the day and the fraction is the time, so 45356.5 gives 0.5,
    // which is 12:00:00.
    double fracao = hora - static_cast<double>(static_cast<long long>(hora));
    // A fraction below 1e-9 of a day, less than a tenth of a millisecond, counts as a date without
    // a time and leaves the field empty. An exit at exactly midnight is therefore blank as well.
    l.S("HoraSaida", hora == 0 || fracao < 1e-9 ? std::string() : rtl::FormatDateTime("hh:nn:ss", hora));
    if (n.Ide.modelo == 65) {
        std::string m;
        // The notice about contingency disappears once a protocol was received, even though the
        // emission type stays the same.
        if (n.Ide.tpEmis != teNormal && n.procNFe.nProt.empty())
            m = "EMITIDA EM CONTINGÊNCIA" + std::string(kCRLF) + "Pendente de autorização";
        if (n.Ide.tpAmb == taHomologacao)
            m += std::string(kCRLF) + kCRLF + "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
        // Trimming removes the two leading line breaks when only the message of the test
        // environment applies.
        l.S("MensagemFiscal", rtl::Trim(m));
        std::string url = n.infNFeSupl.urlChave;
        // The address inside the note is preferred, since it was sent with it; the component's
        // tables are asked only when it is missing.
        if (url.empty() && FDANFEClassOwner->REZoNFe())
            url = FDANFEClassOwner->REZoNFe()->GetURLConsultaNFCe(n.Ide.cUF, n.Ide.tpAmb, n.infNFe.Versao);
        l.S("URL", url);
    } else {
        l.S("xPed", n.compra.xPed);
    }
    l.Post();
}

// Writes the issuer's fields one by one and once more as a ready address block, so a template can
// use either.
void TREZoNFeFRClass::CarregaEmitente() {
    const TNFe& n = *FNFe;
    const TREZoDFeDANFeReport& o = *FDANFEClassOwner;
    const auto& e = n.Emit.EnderEmit;
    TLinha l(*DataSet("Emitente"));
    l.Nova();
    l.S("CNPJ", documento(n.Emit.CNPJCPF));
    // The owner decides which of the two names is printed, or how they are combined.
    l.S("XNome", o.ManterNomeImpresso(n.Emit.xNome, n.Emit.xFant));
    l.S("XFant", n.Emit.xFant);
    l.S("IE", n.Emit.IE);
    l.S("IM", n.Emit.IM);
    l.S("IEST", n.Emit.IEST);
    l.S("XLgr", e.xLgr);
    l.S("Nro", e.nro);
    l.S("XCpl", e.xCpl);
    l.S("XBairro", e.xBairro);
    l.S("UF", e.UF);
    l.S("XPais", e.xPais);
    l.S("CMun", num(e.cMun));
    l.S("CPais", num(e.cPais));
    std::string mun = RemoveAcentos(e.xMun), c = cep(e.CEP), f = fone(e.fone);
    l.S("XMun", mun);
    l.S("CEP", c);
    l.S("Fone", f);
    std::string crt = CRTParaStr(n.Emit.CRT);
    l.S("CRT", crt);
    // Heads the column of tax codes. The regimes 1 and 4 may carry a CSOSN, the others have only a
    // CST.
    l.S("DESCR_CST", crt == "1" || crt == "4" ? "CSOSN / CST" : "CST");
    std::string end = rtl::Trim(e.xLgr) + ", " + rtl::Trim(e.nro);
    if (!e.xCpl.empty()) end += ", " + rtl::Trim(e.xCpl);
    // The block breaks its lines with a bare CR. Site and e-mail each add a line only when they
    // are set, so no empty lines appear at the end.
    end += " - " + rtl::Trim(e.xBairro) + " - " + rtl::Trim(mun) + " - " + rtl::Trim(e.UF) + " - CEP: " + c + kCR +
           " Fone: " + f;
    if (!o.Site.empty()) end += kCR + o.Site;
    if (!o.Email.empty()) end += kCR + o.Email;
    l.S("DADOS_ENDERECO", end);
    l.Post();
}

// Writes the recipient and, for model 65, the ready text that identifies the consumer.
void TREZoNFeFRClass::CarregaDestinatario() {
    const TNFe& n = *FNFe;
    const auto& d = n.Dest;
    const auto& e = d.EnderDest;
    TLinha l(*DataSet("Destinatario"));
    l.Nova();
    // A foreign identification wins over CNPJ or CPF and is printed as given, without a mask.
    std::string doc = !d.idEstrangeiro.empty() ? d.idEstrangeiro : documento(d.CNPJCPF);
    l.S("CNPJCPF", doc);
    l.S("IE", d.IE);
    l.S("XNome", d.xNome);
    l.S("XLgr", e.xLgr);
    l.S("Nro", e.nro);
    l.S("XCpl", e.xCpl);
    l.S("XBairro", e.xBairro);
    l.S("CMun", num(e.cMun));
    std::string mun = RemoveAcentos(e.xMun);
    l.S("XMun", mun);
    l.S("UF", e.UF);
    l.S("CEP", cep(e.CEP));
    l.S("CPais", num(e.cPais));
    l.S("XPais", e.xPais);
    l.S("Fone", fone(e.fone));
    // The model is read from the data set, so Identificacao must already hold this note's row and
    // not that of the one before.
    if (campo(DataSet("Identificacao"), "Mod_") == "65") {
        std::string c;
        // Three cases: a foreigner, nobody identified, or a person or company told apart by the
        // length of the number, where 11 characters mean a CPF. The address lines follow only if
        // they were given.
        if (!d.idEstrangeiro.empty()) c = "ESTRANGEIRO: " + doc + " " + d.xNome;
        else if (d.CNPJCPF.empty()) c = "CONSUMIDOR NÃO IDENTIFICADO";
        else c = (d.CNPJCPF.size() == 11 ? "CONSUMIDOR CPF: " : "CONSUMIDOR CNPJ: ") + doc + " " + d.xNome;
        if (!e.xLgr.empty()) c += kCR + rtl::Trim(e.xLgr) + ", " + rtl::Trim(e.nro);
        if (!e.xCpl.empty()) c += kCR + rtl::Trim(e.xCpl);
        if (!e.xMun.empty()) c += kCR + rtl::Trim(e.xBairro) + " - " + rtl::Trim(mun) + "/" + rtl::Trim(e.UF);
        l.S("Consumidor", c);
    }
    l.Post();
}

// Writes a row for each item of the note. Amounts go in as formatted text, while quantities and
// unit prices are there both as numbers and as text with the configured decimals.
void TREZoNFeFRClass::CarregaDadosProdutos() {
    TClientDataSet* par = DataSet("Parametros");
    // Makes sure the parameters are there for a call outside CarregaDadosNFe.
    if (!par->Active() || par->IsEmpty()) CarregaParametros();
    par->First();
    TLinha l(*DataSet("DadosProdutos"));
    TREZoNFeDANFCEClass* danfce = DANFCE();
    TREZoNFeDANFEClass* danfe = DANFE();
    // A consumer's note may be printed without its items; the payments and totals are still
    // loaded.
    if (danfce && !danfce->ImprimeItens) return;
    const TNFe& n = *FNFe;
    const TREZoDFeDANFeReport& o = *FDANFEClassOwner;
    std::string lb = o.CaractereQuebraDeLinha();
    for (int i = 0; i < n.Det.Count(); ++i) {
        const auto& det = n.Det[i];
        const TProd& p = det.Prod;
        const TICMS& icms = det.Imposto.ICMS;
        l.Nova();
        l.S("ChaveNFe", n.infNFe.ID());
        l.S("CProd", o.ManterCodigo(p.cEAN, p.cProd));
        l.S("cEAN", p.cEAN);
        l.S("NCM", p.NCM);
        l.S("EXTIPI", p.EXTIPI);
        l.S("CFOP", p.CFOP);
        l.S("UCom", p.uCom);
        l.S("cEANTrib", p.cEANTrib);
        l.S("UTrib", p.uTrib);
        // The configured break text inside a product name becomes a real line break; an empty
        // setting leaves the name untouched.
        l.S("XProd", lb.empty() ? p.xProd : rtl::StringReplace(p.xProd, lb, kCR, rtl::rfReplaceAll));
        l.S("VProd", o.ManterVprod(p.vDesc.ToDouble(), p.vProd.ToDouble()));
        l.S("VTotTrib", o.ManterdvTotTrib(det.Imposto.vTotTrib.ToDouble()));
        l.S("infAdProd", o.ManterinfAdProd(n, i));
        l.S("DescricaoProduto", o.ManterXProd(n, i));
        l.S("genero", "");
        l.F("QCom", p.qCom);
        l.F("VUnCom", p.vUnCom);
        l.F("QTrib", p.qTrib);
        l.F("vUnTrib", p.vUnTrib);
        l.S("vFrete", valor(p.vFrete));
        l.S("vSeg", valor(p.vSeg));
        l.S("vOutro", valor(p.vOutro));
        // Only the DANFE can choose the unit; the consumer's note uses the commercial one.
        TImprimirUnidQtdeValor modo = danfe ? danfe->ImprimeValor : iuComercial;
        // With equal units, showing both would print the same unit, quantity and price twice in
        // the cell.
        if (modo == iuComercialETributavel && p.uCom == p.uTrib) modo = iuComercial;
        switch (modo) {
        case iuComercial:
            l.S("Unidade", p.uCom);
            l.S("Quantidade", o.FormatarQuantidade(p.qCom.ToDouble()));
            l.S("ValorUnitario", o.FormatarValorUnitario(p.vUnCom));
            break;
        case iuTributavel:
            l.S("Unidade", p.uTrib);
            l.S("Quantidade", o.FormatarQuantidade(p.qTrib.ToDouble()));
            l.S("ValorUnitario", o.FormatarValorUnitario(p.vUnTrib));
            break;
        case iuComercialETributavel:
            l.S("Unidade", o.ManterUnidades(p.uCom, p.uTrib));
            l.S("Quantidade", o.ManterQuantidades(p.qCom.ToDouble(), p.qTrib.ToDouble()));
            l.S("ValorUnitario", o.ManterValoresUnitarios(p.vUnCom, p.vUnTrib));
            break;
        }
        // The DANFE passes quantity and unit price as well, so that its owner can turn the
        // discount into another form; the consumer's note prints the amount as it is.
        l.S("vDesc", danfe ? valor(danfe->ManterVDesc(p.qCom.ToDouble(), p.vUnCom, p.vDesc.ToDouble()))
                           : valor(p.vDesc));
        l.S("ORIGEM", OrigemMercadoriaParaStr(icms.orig));
        l.S("CST", o.ManterCst(n.Emit.CRT, icms.CSOSN, icms.CST));
        l.S("vBC", valor(icms.vBC));
        l.S("pICMS", valor(icms.pICMS));
        l.S("vICMS", valor(icms.vICMS));
        l.S("vBcST", valor(icms.vBCST));
        l.S("pMVAST", valor(icms.pMVAST));
        l.S("pICMSST", valor(icms.pICMSST));
        l.S("vICMSST", valor(icms.vICMSST));
        l.S("vIPI", valor(det.Imposto.IPI.vIPI));
        l.S("pIPI", valor(det.Imposto.IPI.pIPI));
        l.S("vIPIDevol", valor(det.vIPIDevol));
        l.S("vISSQN", valor(det.Imposto.ISSQN.vISSQN));
        l.S("vBcISSQN", valor(det.Imposto.ISSQN.vBC));
        l.S("ValorDescontos", valor(o.CalcularValorDescontoItem(n, i)));
        l.S("ValorLiquido", valor(o.CalcularValorLiquidoItem(n, i)));
        // Other costs, freight and insurance as one sum: 5.00, 10.00 and 2.50 give 17.50.
        l.S("ValorAcrescimos", valor(p.vOutro + p.vFrete + p.vSeg));
        l.S("xPed", p.xPed);
        l.I("nItemPed", p.nItem);
        l.Post();
    }
}

// Writes the totals of the note as numbers, leaving their formatting to the template.
void TREZoNFeFRClass::CarregaCalculoImposto() {
    const TNFe& n = *FNFe;
    const auto& t = n.Total.ICMSTot;
    TREZoNFeDANFEClass* danfe = DANFE();
    TREZoNFeDANFCEClass* danfce = DANFCE();
    TLinha l(*DataSet("CalculoImposto"));
    l.Nova();
    l.F("VBC", t.vBC);
    l.F("VICMS", t.vICMS);
    l.F("vICMSDeson", t.vICMSDeson);
    l.F("VFCP", t.vFCP);
    l.F("VBCST", t.vBCST);
    l.F("VST", t.vST);
    l.F("VFCPST", t.vFCPST);
    l.F("VFCPSTRet", t.vFCPSTRet);
    l.F("VProd", t.vProd);
    l.F("VFrete", t.vFrete);
    l.F("VSeg", t.vSeg);
    l.F("VDesc", t.vDesc);
    l.F("VII", t.vII);
    l.F("VIPI", t.vIPI);
    l.F("VIPIDevol", t.vIPIDevol);
    l.F("VPIS", t.vPIS);
    l.F("VCOFINS", t.vCOFINS);
    l.F("VOutro", t.vOutro);
    l.F("VNF", t.vNF);
    // When tributes are not shown the normal way the field stays null for model 55. Model 65
    // always gets it, and frxReportBeforePrint decides by its value whether the line appears.
    if (FDANFEClassOwner->ImprimeTributos == trbNormal || n.Ide.modelo == 65) l.F("VTotTrib", t.vTotTrib);
    l.F("ValorApagar", t.vNF);
    if (danfe) l.F("VTribPerc", danfe->ManterVTribPerc(t.vNF.ToDouble(), t.vProd.ToDouble(), t.vTotTrib.ToDouble()));
    if (!FDANFEClassOwner->FonteTributos.empty()) l.S("VTribFonte", "(Fonte: " + FDANFEClassOwner->FonteTributos + ")");
    rtl::Currency troco = n.pag.vTroco;
    // The change noted in the document wins; the owner's value fills in for a consumer's note that
    // has none. CarregaPagamentos applies the same rule, so change both together.
    if (troco.ToDouble() == 0 && danfce) troco = danfce->vTroco;
    l.F("vTroco", troco);
    // The amount handed over is the total plus the change: 87.50 and 12.50 make 100.00.
    l.F("vTotPago", troco + t.vNF);
    l.Post();
}

void TREZoNFeFRClass::CarregaTransportador() {
    const TNFe& n = *FNFe;
    const auto& t = n.Transp.Transporta;
    TLinha l(*DataSet("Transportador"));
    l.Nova();
    // The wording of the freight modes depends on the layout version, so the number of the version
    // is converted first.
    l.S("ModFrete", ModalidadeFreteParaDescricao(n.Transp.modFrete, versaoDF(n.infNFe.Versao)));
    l.S("CNPJCPF", documento(t.CNPJCPF));
    l.S("XNome", t.xNome);
    l.S("IE", t.IE);
    l.S("XEnder", t.xEnder);
    l.S("XMun", RemoveAcentos(t.xMun));
    l.S("UF", t.UF);
    l.Post();
}

void TREZoNFeFRClass::CarregaVeiculo() {
    const auto& v = FNFe->Transp.veicTransp;
    TLinha l(*DataSet("Veiculo"));
    l.Nova();
    l.S("PLACA", v.placa);
    l.S("UF", v.UF);
    l.S("RNTC", v.RNTC);
    l.Post();
}

// One row per group of volumes; a note without volumes adds none.
void TREZoNFeFRClass::CarregaVolumes() {
    const auto& vs = FNFe->Transp.Vol;
    TLinha l(*DataSet("Volumes"));
    for (int i = 0; i < vs.Count(); ++i) {
        l.Nova();
        l.F("QVol", static_cast<double>(vs[i].qVol));
        l.S("Esp", vs[i].esp);
        l.S("Marca", vs[i].marca);
        l.S("NVol", vs[i].nVol);
        l.F("PesoL", vs[i].pesoL);
        l.F("PesoB", vs[i].pesoB);
        l.Post();
    }
}

// One row per instalment, for the DANFE alone and only when its option asks for them.
// TextoDuplicatas reads these rows.
void TREZoNFeFRClass::CarregaDuplicatas() {
    TLinha l(*DataSet("Duplicatas"));
    TREZoNFeDANFEClass* danfe = DANFE();
    if (!danfe || !danfe->ExibeCampoDuplicata) return;
    const auto& ds = FNFe->Cobr.Dup;
    for (int i = 0; i < ds.Count(); ++i) {
        l.Nova();
        l.S("ChaveNFe", FNFe->infNFe.ID());
        l.S("NDup", ds[i].nDup);
        l.S("DVenc", data(ds[i].dVenc));
        l.F("VDup", ds[i].vDup);
        l.Post();
    }
}

void TREZoNFeFRClass::CarregaISSQN() {
    const auto& t = FNFe->Total.ISSQNtot;
    TLinha l(*DataSet("ISSQN"));
    l.Nova();
    l.F("vSERV", t.vServ);
    l.F("vBC", t.vBC);
    l.F("vISS", t.vISS);
    l.F("vDescIncond", t.vDescIncond);
    l.F("vISSRet", t.vISSRet);
    l.Post();
}

namespace {

// Shared by the places of pickup and delivery, which have the same fields.
void carregaLocal(TClientDataSet& ds, const TLocal& local) {
    TLinha l(ds);
    // The street decides whether the place was given: without it no row is written, so a band
    // bound to the set has nothing to print.
    if (local.xLgr.empty()) return;
    l.Nova();
    l.S("CNPJ", documento(local.CNPJCPF));
    l.S("XLgr", local.xLgr);
    l.S("Nro", local.nro);
    l.S("XCpl", local.xCpl);
    l.S("XBairro", local.xBairro);
    l.S("CMun", num(local.cMun));
    l.S("XMun", TREZoNFeFRClass::RemoveAcentos(local.xMun));
    l.S("UF", local.UF);
    l.S("XNome", local.xNome);
    l.S("CEP", cep(local.CEP));
    l.S("XPais", local.xPais);
    l.S("Fone", fone(local.fone));
    l.S("IE", local.IE);
    l.Post();
}

}  // namespace

void TREZoNFeFRClass::CarregaLocalRetirada() { carregaLocal(*DataSet("LocalRetirada"), FNFe->Retirada); }
void TREZoNFeFRClass::CarregaLocalEntrega() { carregaLocal(*DataSet("LocalEntrega"), FNFe->Entrega); }

// Writes at most one row, with the form of payment and, where there is one, the invoice.
void TREZoNFeFRClass::CarregaFatura() {
    TLinha l(*DataSet("Fatura"));
    TREZoNFeDANFEClass* danfe = DANFE();
    if (!danfe || !danfe->ExibeCampoFatura) return;
    const TNFe& n = *FNFe;
    l.Nova();
    // A note without the payment indicator is treated as the third kind, 2, which reads "OUTROS".
    // The other two values are used as numbers: 0 is paid at once, 1 in instalments.
    int forma = n.Ide.indPag == ipNenhum ? 2 : static_cast<int>(n.Ide.indPag);
    l.I("iForma", forma);
    bool v4 = n.infNFe.Versao >= 4;
    // From layout 4 on the indicator is not used for the title, which is then fixed.
    l.S("Pagamento", v4 ? "DADOS DA FATURA" : forma == 0 ? "PAGAMENTO À VISTA" : forma == 1 ? "PAGAMENTO A PRAZO" : "OUTROS");
    const TFat& f = n.Cobr.Fat;
    if (!f.nFat.empty()) {
        l.S("nFat", f.nFat);
        l.F("vOrig", f.vOrig);
        l.F("vDesc", f.vDesc);
        l.F("vLiq", f.vLiq);
    }
    // Without an invoice number the row survives only for older layouts that state how the note is
    // paid: version 3.10 with indicator 0 keeps "PAGAMENTO À VISTA", while version 4 or kind 2
    // discards the row begun above.
    if (f.nFat.empty() && (v4 || forma == 2)) l.Cancel();
    else l.Post();
}

// Writes one row per payment and a last one for the change.
void TREZoNFeFRClass::CarregaPagamentos() {
    TLinha l(*DataSet("Pagamento"));
    auto* fr = dynamic_cast<TREZoNFeDANFEFR*>(FDANFEClassOwner);
    // The template DANFE loads the payments only when they are shown in a frame of their own. The
    // consumer's note does not pass through this test.
    if (fr && fr->ExibeCampoDePagamento != eipQuadro) return;
    TREZoNFeDANFCEClass* danfce = DANFCE();
    const TNFe& n = *FNFe;
    for (int i = 0; i < n.pag.Count(); ++i) {
        const auto& p = n.pag[i];
        l.Nova();
        l.S("tPag", danfce ? danfce->ManterDescricaoPagamentos(p) : FormaPagamentoParaDescricao(p.tPag, p.xPag));
        l.F("vPag", p.vPag);
        // Filling up to 14 places keeps each cut below inside the text, since substr throws past
        // the end. 33000167000101 becomes 33.000.167/0001-01.
        std::string cnpj = rtl::PadLeft(alfanum(p.CNPJ), 14, '0');
        l.S("CNPJ", cnpj.substr(0, 2) + "." + cnpj.substr(2, 3) + "." + cnpj.substr(5, 3) + "/" + cnpj.substr(8, 4) +
                        "-" + cnpj.substr(12, 2));
        l.S("tBand", p.tBand == bcNenhuma ? std::string() : BandeiraCartaoParaDescricao(p.tBand));
        l.S("cAut", p.cAut);
        l.Post();
    }
    rtl::Currency troco = n.pag.vTroco;
    if (troco.ToDouble() == 0 && danfce) troco = danfce->vTroco;
    // The change goes in as one more payment row, after the real ones, and only when it is above
    // zero.
    if (troco.ToDouble() > 0) {
        l.Nova();
        l.S("tPag", "Troco R$");
        l.F("vPag", troco);
        l.Post();
    }
}

// Composes the additional information from the owner's parts, whose order here is the order on
// paper, and the authority's message.
void TREZoNFeFRClass::CarregaInformacoesAdicionais() {
    const TNFe& n = *FNFe;
    TLinha l(*DataSet("InformacoesAdicionais"));
    l.Nova();
    std::string t;
    if (TREZoNFeDANFEClass* d = DANFE()) {
        // The notice of the authority's virtual contingency comes before the rest, in bold markup
        // that the template's text object has to allow.
        if (n.Ide.tpEmis == teSVCAN || n.Ide.tpEmis == teSVCRS)
            t = rtl::Format("<b>CONTINGÊNCIA %s Entrada em contingência em: %s com justificativa: %s.</b>",
                            {n.Ide.tpEmis == teSVCAN ? "SVC-AN" : "SVC-RS", dataHora(n.Ide.dhCont), n.Ide.xJust}) +
                kCRLF;
        t += d->ManterDocreferenciados(n) + d->ManterPagamentos(n) + d->ManterSuframa(n) + d->ManterInfAdFisco(n) +
             d->ManterObsFisco(n) + d->ManterProcreferenciado(n) + d->ManterInfContr(n) + d->ManterInfCompl(n) +
             d->ManterContingencia(n) + d->ManterICMSMonofasico(n);
    } else {
        const TREZoDFeDANFeReport& o = *FDANFEClassOwner;
        t = o.ManterInfAdFisco(n) + o.ManterObsFisco(n) + o.ManterProcreferenciado(n) + o.ManterInfContr(n) +
            o.ManterInfCompl(n);
    }
    if (!rtl::Trim(t).empty()) {
        std::string lb = FDANFEClassOwner->CaractereQuebraDeLinha();
        // The configured break text is replaced before the lines are normalised, so that every
        // break of the final text has the same form.
        if (!lb.empty()) t = rtl::StringReplace(t, lb, kCRLF, rtl::rfReplaceAll);
        l.S("OBS", normalizarLinhas(t));
        // This is a flag, not a count: 1 when there is text, 0 when there is none.
        l.I("LinhasOBS", 1);
    } else {
        l.I("LinhasOBS", 0);
    }
    std::string sefaz = n.procNFe.xMsg;
    // Only the template class of the consumer's note adds this, and only until the protocol
    // arrives.
    if (dynamic_cast<TREZoNFeDANFCEFR*>(FDANFEClassOwner) && n.Ide.tpEmis == teOffLine && n.procNFe.nProt.empty())
        sefaz += std::string(kCRLF) + "<b>EMITIDA EM CONTINGÊNCIA</b>" + kCRLF + "Pendente de Autorização";
    l.S("MensagemSEFAZ", sefaz);
    l.Post();
}

// ---------------------------------------------------------------------------
// Events and voided ranges

// Defined when first loaded, the same fields every time.
void TREZoNFeFRClass::DefinirEventos() {
    TClientDataSet& ds = *DataSet("Eventos");
    // The catalogue gives this set no fields, so a count of zero marks the first load; later loads
    // keep the definition and do not close the set.
    if (ds.FieldDefs().Count() == 0) {
        ds.Close();   // opened without fields by a preparation before
        definir(ds, kEventos);
    }
}

void TREZoNFeFRClass::DefinirInutilizacao() {
    TClientDataSet& ds = *DataSet("Inutilizacao");
    // The same first-load rule as in DefinirEventos.
    if (ds.FieldDefs().Count() == 0) {
        ds.Close();
        definir(ds, kInutilizacao);
    }
}

// Writes the row of one event, chosen by the owner's index, which counts from 1. With no event
// list or an index past its end no row is written.
void TREZoNFeFRClass::CarregaDadosEventos() {
    DefinirEventos();
    TLinha l(*DataSet("Eventos"));
    if (!FEvento) return;
    int pos = FDANFEClassOwner->FIndexImpressaoEventosIndividual;
    // Zero and negative values mean the first event.
    if (pos <= 0) pos = 1;
    if (pos > FEvento->Evento.Count()) return;
    const auto& e = FEvento->Evento[pos - 1];
    const TInfEvento& i = e.InfEvento;
    const TRetInfEvento& r = e.RetInfEvento;
    const TDetEvento& d = i.detEvento;
    std::string ch = i.chNFe;
    l.Nova();
    l.S("DescricaoTipoEvento", TInfEvento::DescricaoTipoEvento(i.tpEvento));
    // The positions count from 1 within the 44 digits of the key: model at 21, series at 23,
    // number at 26.
    l.S("Modelo", rtl::Copy(ch, 21, 2));
    l.S("Serie", rtl::Copy(ch, 23, 3));
    l.S("Numero", rtl::Copy(ch, 26, 9));
    // The key has the year before the month: "2403" is printed as "03/24".
    l.S("MesAno", rtl::Copy(ch, 5, 2) + "/" + rtl::Copy(ch, 3, 2));
    l.S("Barras", ch);
    l.S("ChaveAcesso", FormatarChaveAcesso(ch));
    l.I("cOrgao", i.cOrgao());
    l.S("tpAmb", i.tpAmb == taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL");
    l.D("dhEvento", i.dhEvento);
    l.S("TipoEvento", i.TipoEvento());
    l.S("DescEvento", i.DescEvento());
    l.I("nSeqEvento", i.nSeqEvento);
    l.S("versaoEvento", i.versaoEvento);
    l.I("cStat", r.cStat);
    l.S("xMotivo", r.xMotivo);
    l.S("nProt", r.nProt);
    l.D("dhRegEvento", r.dhRegEvento);
    std::string lb = FDANFEClassOwner->CaractereQuebraDeLinha();
    bool carta = i.tpEvento == teCCe;
    bool ator = i.tpEvento == teAtorInteressadoNFe;
    if (carta || ator) {
        // Puts the first numbered item of the conditions of use on a line of its own.
        std::string cond = rtl::StringReplace(d.xCondUso(), "com: I", std::string("com:") + kCR + " I", rtl::rfReplaceAll);
        std::string corr = d.xCorrecao;
        if (!lb.empty()) {
            // In the conditions the break text is kept and a line break follows it; in the
            // correction it is replaced. With ";" set, "a;b" becomes "a;", a break and "b" in the
            // one, and "a", a break and "b" in the other.
            cond = rtl::StringReplace(cond, lb, lb + kCR, rtl::rfReplaceAll);
            corr = rtl::StringReplace(corr, lb, kCR, rtl::rfReplaceAll);
        }
        l.M("xCondUso", cond);
        l.M("xCorrecao", corr);
        // This event has no justification, so the field carries the authorised party instead. Only
        // the first of the list is shown.
        if (ator && !d.autXML.Empty()) {
            const std::string& doc = d.autXML[0].CNPJCPF;
            // Fewer than 14 characters mean a CPF; the number is printed without a mask.
            std::string j = (doc.size() < 14 ? "CPF: " : "CNPJ: ") + doc;
            std::string cod = AutorizacaoParaStr(d.tpAutorizacao);
            if (cod == "0" || cod == "1") j += " - Tipo Autorização: " + cod;
            l.M("xJust", j);
        }
    } else {
        // An unsuccessful delivery keeps its reason in another field than the other events do.
        l.M("xJust", i.tpEvento == teInsucessoEntregaNFe ? d.xJustMotivo : d.xJust);
    }
    l.Post();
}

void TREZoNFeFRClass::CarregaDadosInutilizacao() {
    // FNFe must be null by now, else the parameters would take the messages and protocol of the
    // last note printed. PrepareReportInutilizacao sees to that.
    CarregaParametros();
    DefinirInutilizacao();
    TLinha l(*DataSet("Inutilizacao"));
    if (!FInutilizacao) return;
    const TRetInutNFe& r = *FInutilizacao;
    l.Nova();
    l.S("ID", rtl::SomenteNumeros(r.Id));
    l.S("CNPJ", documento(r.CNPJ));
    l.S("nProt", r.nProt);
    l.I("Modelo", r.Modelo);
    l.I("Serie", r.Serie);
    l.I("Ano", r.ano);
    l.I("nNFIni", r.nNFIni);
    l.I("nNFFin", r.nNFFin);
    l.S("xJust", r.xJust);
    l.S("versao", r.versao);
    l.S("TpAmb", r.tpAmb == taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL");
    l.S("verAplic", r.verAplic);
    l.I("cStat", r.cStat);
    l.S("xMotivo", r.xMotivo);
    // A code outside 11 to 53 is not passed to the conversion and gives an empty text.
    l.S("cUF", r.cUF >= 11 && r.cUF <= 53 ? CodigoUFParaUF(r.cUF) : std::string());
    l.D("dhRecbto", r.dhRecbto);
    l.Post();
}

// ---------------------------------------------------------------------------
// Preparation

void TREZoNFeFRClass::CarregarModelo(TTipoModelo tipo) {
    // Registers the sets before the template is loaded, then chooses the text and the messages
    // that belong to the kind of document.
    SetDataSetsToFrxReport();
    const std::string& t = tipo == TTipoModelo::DANFE    ? FFastFile
                           : tipo == TTipoModelo::Evento ? FFastFileEvento
                                                         : FFastFileInutilizacao;
    const char* vazio = tipo == TTipoModelo::DANFE    ? "Caminho do arquivo de impressão do DANFE não assinalado."
                        : tipo == TTipoModelo::Evento ? "Caminho do arquivo de impressão do EVENTO não assinalado."
                                                      : "Caminho do arquivo de impressão de INUTILIZAÇÃO não assinalado.";
    const char* invalido = tipo == TTipoModelo::DANFE ? "Caminho do arquivo de impressão do DANFE \"%s\" inválido."
                           : tipo == TTipoModelo::Evento
                               ? "Caminho do arquivo de impressão do EVENTO \"%s\" inválido."
                               : "Caminho do arquivo de impressão de INUTILIZAÇÃO \"%s\" inválido.";
    std::string nome = rtl::Trim(t);
    if (nome.empty()) throw EREZoNFeDANFEFR(vazio);
    // The last four characters decide, in any case: "danfe.Fr3" is a file, anything else is read
    // as the template itself.
    if (rtl::UpperCase(rtl::Copy(nome, rtl::Length(nome) - 3, 4)) != ".FR3") {
        FfrxReport->LoadFromString(t);   // the template's own text, never written to disk
    } else {
        // Backslashes of a Windows path are turned so that the same setting works on other
        // systems. The message below still shows the path as it was configured.
        std::string caminho = rtl::StringReplace(nome, "\\", "/", rtl::rfReplaceAll);
        if (!rtl::FileExists(caminho)) throw EREZoNFeDANFEFR(rtl::Format(invalido, {nome}));
        FfrxReport->LoadFromFile(caminho);
    }
    // Starts as "N" on each load, so an event printed without its note does not inherit the "S" of
    // an earlier one.
    FfrxReport->SetVariable("PossuiNFe", rtl::Variant(std::string("N")));
}

void TREZoNFeFRClass::AplicaMargens() {
    const TREZoDFeDANFeReport& o = *FDANFEClassOwner;
    // Margins all zero (the settings' default) leave the template's own.
    double l, t, r, b;
    FfrxReport->TemplateMargins(l, t, r, b);
    // One margin above zero replaces all four: with only the top set to 5, the other three become
    // 0.
    if (o.MargemSuperior > 0 || o.MargemInferior > 0 || o.MargemEsquerda > 0 || o.MargemDireita > 0)
        l = o.MargemEsquerda, t = o.MargemSuperior, r = o.MargemDireita, b = o.MargemInferior;
    // A stub on the left needs a left margin of 10 mm: what is missing comes
    // from the right margin (2 mm of it kept).
    if (TREZoNFeDANFEClass* d = DANFE(); d && d->PosCanhoto == prEsquerda && FNFe && FNFe->Ide.modelo == 55) {
        // What the right side gives is limited by what it has. With left 5 and right 8 the shift
        // is 5, giving 10 and 3; with left 5 and right 5 it is 3, giving 8 and 2. The sum stays
        // the same, and so does the printable width.
        double desloca = std::min(std::max(0.0, 10 - l), std::max(0.0, r - 2));
        l += desloca;
        r -= desloca;
    }
    FfrxReport->SetMargins(l, t, r, b);
    // The roll's width is kept in pixels at 96 to the inch, while the report wants millimetres:
    // 302 pixels are about 79.9 mm.
    if (TREZoNFeDANFCEClass* c = DANFCE(); c && FfrxReport->IsRoll()) FfrxReport->SetPaperWidth(c->LarguraBobina * 25.4 / 96);
    else FfrxReport->SetPaperWidth(0);
}

// Lays out what the data sets now hold. With limpar false the new pages follow those already
// there, which is how several documents become one job. The flag speaks of all pages gathered so
// far, not just of the last document's.
void TREZoNFeFRClass::Preparar(bool limpar) {
    AplicaMargens();
    if (limpar) FPaginas.Pages.clear();
    FfrxReport->PrepareInto(FPaginas, limpar);
    FPreparouPaginas = !FPaginas.Pages.empty();
}

// Prepares the given note, or else notes of the component: an index of zero or less takes the
// whole list into one set of pages, a positive one takes that note alone. The template is loaded
// once for all of them.
bool TREZoNFeFRClass::PrepareReport(TNFe* NFE) {
    CarregarModelo(TTipoModelo::DANFE);
    // Reset before anything can return, so that an empty list or an index past its end reports
    // false and the pages of an earlier call are not printed.
    FPreparouPaginas = false;
    if (NFE) {
        FNFe = NFE;
        CarregaDadosNFe();
        Preparar(true);
        return FPreparouPaginas;
    }
    TREZoNFe* nfe = FDANFEClassOwner->REZoNFe();
    if (!nfe) throw EREZoNFeDANFEFR("Propriedade REZoNFe não assinalada.");
    auto& lista = nfe->NotasFiscais();
    int idx = FDANFEClassOwner->FIndexImpressaoIndividual;
    if (idx <= 0) {
        for (int i = 0; i < lista.Count(); ++i) {
            FNFe = &lista[i].NFe();
            CarregaDadosNFe();
            // The first note clears the old pages and the rest are added. The sets are filled
            // again for each note, so each must be laid out before the next is loaded.
            Preparar(i == 0);
        }
    } else if (idx <= lista.Count()) {
        FNFe = &lista[idx - 1].NFe();
        CarregaDadosNFe();
        Preparar(true);
    }
    return FPreparouPaginas;
}

// Prepares one event, together with its note if that is given or found in the component by the
// access key.
bool TREZoNFeFRClass::PrepareReportEvento(TNFe* NFE) {
    TREZoDFeDANFeReport& o = *FDANFEClassOwner;
    if (o.FIndexImpressaoEventosIndividual == 0) o.FIndexImpressaoEventosIndividual = 1;
    // ImprimirEVENTO sets the note's index to -2 to collect events: the first one clears the
    // pages, the second and later ones add to them. Any other use starts afresh.
    bool limpar = !(o.FIndexImpressaoIndividual == -2 && o.FIndexImpressaoEventosIndividual > 1);
    CarregarModelo(TTipoModelo::Evento);
    TREZoNFe* nfe = o.REZoNFe();
    if (!nfe) throw EREZoNFeDANFEFR("Propriedade REZoNFe não assinalada.");
    FEvento = &nfe->EventoNFe();
    CarregaDadosEventos();
    TNFe* nota = NFE;
    if (!nota && o.FIndexImpressaoEventosIndividual <= FEvento->Evento.Count()) {
        // The digits of the Id are six for the event type, then the 44 of the key, then the
        // sequence number, so the key starts at position 7.
        std::string id = rtl::SomenteNumeros(FEvento->Evento[o.FIndexImpressaoEventosIndividual - 1].InfEvento.id);
        std::string chave = rtl::Copy(id, 7, 44);
        for (int i = 0; i < nfe->NotasFiscais().Count(); ++i)
            if (rtl::SameText(rtl::SomenteNumeros(nfe->NotasFiscais()[i].NFe().infNFe.ID()), chave)) {
                nota = &nfe->NotasFiscais()[i].NFe();
                // Leaves the found note's position with the owner, counted from 1. A caller that
                // relies on the index has to set it again before the next event.
                o.FIndexImpressaoIndividual = i + 1;
                break;
            }
    }
    if (nota) {
        // Tells the template that the note's sets are filled and may be printed.
        FfrxReport->SetVariable("PossuiNFe", rtl::Variant(std::string("S")));
        FNFe = nota;
        CarregaDadosNFe();
    } else {
        // Without a note frxReportBeforePrint returns at once; a pointer left from before would
        // let an earlier note decide what is shown.
        FNFe = nullptr;
    }
    Preparar(limpar);
    // The index serves one preparation only; the next call starts at the first event unless it is
    // set again.
    o.FIndexImpressaoEventosIndividual = 0;
    return FPreparouPaginas;
}

bool TREZoNFeFRClass::PrepareReportInutilizacao() {
    CarregarModelo(TTipoModelo::Inutilizacao);
    TREZoNFe* nfe = FDANFEClassOwner->REZoNFe();
    if (!nfe) throw EREZoNFeDANFEFR("Propriedade REZoNFe não assinalada.");
    // Points into the component's last reply, which must stay there until the pages are made.
    FInutilizacao = &nfe->InutNFe().RetInutNFe;
    FNFe = nullptr;
    CarregaDadosInutilizacao();
    Preparar(true);
    return FPreparouPaginas;
}

// Called for each item while the pages are laid out. The item names are part of the contract with
// the templates: an item renamed there is no longer hidden or drawn here.
void TREZoNFeFRClass::frxReportBeforePrint(report::TBeforePrintItem& item) {
    if (!FNFe) return;
    const TNFe& n = *FNFe;
    const std::string& nome = item.Name;
    bool temImagem = !campo(DataSet("Parametros"), "Imagem").empty();
    if (n.Ide.modelo == 55) {
        // Of the model 55 layouts only the simplified one hides its logo band; the others are left
        // as the template has them.
        if (n.Ide.tpImp == tiSimplificado && (nome == "PageHeader1" || nome == "ImgLogo")) item.Visible = temImagem;
        return;
    }
    if (n.Ide.modelo != 65) return;
    if (nome == "ReportTitle1" || nome == "ImgLogo") item.Visible = temImagem;
    else if (nome.rfind("ImgQrCode", 0) == 0 && item.Primitive) {
        // The code stored in the note is used first, and one is built by the component only if it
        // is missing. If neither gives a text, the item is hidden instead of showing an empty
        // code.
        std::string qr = rtl::Trim(n.infNFeSupl.qrCode);
        if (qr.empty() && FDANFEClassOwner->REZoNFe()) qr = FDANFEClassOwner->REZoNFe()->GetURLQRCode(n);
        if (qr.empty()) item.Visible = false;
        else report::SetQRCode(*item.Primitive, qr, 1);
    } else if (nome == "Memo25") {
        // Filled by CarregaParametros, this is the protocol or contingency text; without it the
        // item has nothing to say.
        item.Visible = !campo(DataSet("Parametros"), "Contingencia_Valor").empty();
    } else if (nome == "ValorTributos") {
        TClientDataSet* c = DataSet("CalculoImposto");
        item.Visible = c->Active() && !c->IsEmpty() && c->FieldByName("VTotTrib")->AsFloat() > 0;
    } else if (nome == "ChildContingenciaCabecalho" || nome == "ChildContingenciaIdentificacao") {
        item.Visible = n.Ide.tpEmis != teNormal;
    }
}

// ---------------------------------------------------------------------------
// Preview, printing and PDF

void TREZoNFeFRClass::VisualizarOuImprimir() {
    // Nothing was laid out, so neither a window nor a print job is opened.
    if (!FPreparouPaginas) return;
    const TREZoDFeDANFeReport& o = *FDANFEClassOwner;
    report::TPrintJob job;
    job.Printer = o.Impressora;
    // A setting of zero or less still prints one copy.
    job.Copies = o.NumCopias() < 1 ? 1 : o.NumCopias();
    job.Title = o.NomeDocumento().empty() ? FPaginas.Title : o.NomeDocumento();
    if (o.MostraPreview) {
        // The window gets its own copy of the pages, so a later preparation does not change what
        // it shows.
        auto paginas = std::make_shared<report::TPreparedReport>(FPaginas);
        auto* f = ui::New<report::TFormVisualizaRelatorio>(nullptr, paginas);
        f->Trabalho = job;
        f->Spooler = Spooler;
        if (MostrarPreview) MostrarPreview(*f);
        else f->ShowModal();
        // The form has no owner to free it, and it must live until the modal call or the hook has
        // returned.
        delete f;
        return;
    }
    report::PrintReport(FPaginas, job, Spooler ? *Spooler : report::DefaultSpooler());
}

// The index -1 makes PrepareReport take all notes when none is given, whatever an earlier PDF run
// left in it.
void TREZoNFeFRClass::ImprimirDANFE(TNFe* NFE) {
    FDANFEClassOwner->FIndexImpressaoIndividual = -1;
    if (PrepareReport(NFE)) VisualizarOuImprimir();
}

void TREZoNFeFRClass::ImprimirDANFEResumido(TNFe* NFE) {
    if (PrepareReport(NFE)) VisualizarOuImprimir();
}

// Prepares the events one after the other into the same pages and then shows or prints them as one
// job.
void TREZoNFeFRClass::ImprimirEVENTO(TNFe* NFE) {
    TREZoNFe* nfe = FDANFEClassOwner->REZoNFe();
    if (!nfe) throw EREZoNFeDANFEFR("Propriedade REZoNFe não assinalada.");
    bool ok = false;
    for (int i = 1; i <= nfe->EventoNFe().Evento.Count(); ++i) {
        // Both indexes are set on every turn, because PrepareReportEvento may put the found note's
        // position in the first and resets the second to zero.
        FDANFEClassOwner->FIndexImpressaoIndividual = -2;
        FDANFEClassOwner->FIndexImpressaoEventosIndividual = i;
        ok = PrepareReportEvento(NFE);
    }
    // The last result is enough, since it covers the pages collected on all turns.
    if (ok) VisualizarOuImprimir();
}

void TREZoNFeFRClass::ImprimirINUTILIZACAO(TNFe*) {
    if (PrepareReportInutilizacao()) VisualizarOuImprimir();
}

// A document name set by the owner replaces the default and is used as it stands; blanks alone do
// not count as a name.
std::string TREZoNFeFRClass::NomePDF(const std::string& padrao) const {
    const TREZoDFeDANFeReport& o = *FDANFEClassOwner;
    std::string nome = rtl::Trim(o.NomeDocumento());
    return o.PathPDF() + (nome.empty() ? padrao : nome);
}

// Turns the prepared pages into a PDF and writes it to the stream, if there is one, or else to the
// file.
void TREZoNFeFRClass::ExportarPDF(const std::string& titulo, const std::string& arquivo, rtl::TStream* AStream) {
    if (!FPreparouPaginas) {
        // Forgets the path of an earlier export, so the owner does not report a file that this
        // call did not write.
        FArquivoPDF.clear();
        return;
    }
    const TREZoDFeDANFeReport& o = *FDANFEClassOwner;
    report::TPdfInfo info;
    info.Author = info.Creator = info.Producer = o.Sistema;
    info.Title = info.Subject = info.Keywords = titulo;
    std::string pdf = report::RenderPdf(FPaginas, info);
    if (AStream) {
        AStream->Write(pdf.data(), static_cast<int64_t>(pdf.size()));
        // A stream export leaves FArquivoPDF alone, since no file was made.
        return;
    }
    std::string pasta = rtl::ExtractFilePath(arquivo);
    // A bare file name has no folder to create.
    if (!pasta.empty()) rtl::ForceDirectories(pasta);
    rtl::WriteFileBytes(arquivo, pdf, true);
    FArquivoPDF = arquivo;
}

void TREZoNFeFRClass::ImprimirDANFEPDF(TNFe* NFE, rtl::TStream* AStream) {
    TREZoNFe* nfe = FDANFEClassOwner->REZoNFe();
    if (!nfe || nfe->NotasFiscais().Count() == 0) return;
    for (int i = 1; i <= nfe->NotasFiscais().Count(); ++i) {
        // A positive index makes PrepareReport clear the pages and load that note alone, so each
        // export holds a single note.
        FDANFEClassOwner->FIndexImpressaoIndividual = i;
        PrepareReport(NFE);
        // FNFe was set by the preparation just done, so the file is named after the note that was
        // laid out.
        std::string chave = FNFe ? rtl::SomenteNumeros(FNFe->infNFe.ID()) : std::string();
        ExportarPDF("Nota Fiscal Eletrônica", NomePDF(chave + "-nfe.pdf"), AStream);
    }
}

void TREZoNFeFRClass::ImprimirEVENTOPDF(TNFe* NFE, rtl::TStream* AStream) {
    TREZoNFe* nfe = FDANFEClassOwner->REZoNFe();
    if (!nfe || nfe->EventoNFe().Evento.Count() == 0) return;
    for (int i = 1; i <= nfe->EventoNFe().Evento.Count(); ++i) {
        // Any value other than -2 makes each event start with empty pages; with -2 the second PDF
        // would also contain the first event.
        FDANFEClassOwner->FIndexImpressaoIndividual = -1;
        FDANFEClassOwner->FIndexImpressaoEventosIndividual = i;
        if (PrepareReportEvento(NFE)) FDANFEClassOwner->FIndexImpressaoEventosIndividual = i;
        std::string id = rtl::SomenteNumeros(nfe->EventoNFe().Evento[i - 1].InfEvento.id);
        ExportarPDF("Eventos Nota Fiscal Eletrônica", NomePDF(id + "-procEventoNFe.pdf"), AStream);
    }
}

void TREZoNFeFRClass::ImprimirINUTILIZACAOPDF(rtl::TStream* AStream) {
    // The result need not be tested: ExportarPDF looks at FPreparouPaginas itself.
    PrepareReportInutilizacao();
    std::string id = FInutilizacao ? rtl::SomenteNumeros(FInutilizacao->Id) : std::string();
    ExportarPDF("Inutilização de Numeração", NomePDF(id + "-procInutNFe.pdf"), AStream);
}

}  // namespace quarv
