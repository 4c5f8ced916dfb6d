// The NF-e and NFC-e of the current fiscal note: identification, parties,
// items with their tax groups, totals, transport, billing, payments,
// references and texts, filled into the NF-e component from the note's rows.
// The note itself is never changed here.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "business/tax/ValorExato.h"
#include "common/Funcoes.h"
#include "common/LeiturasLembradas.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "fiscal/dfe/FuncoesEmissao.h"
#include "business/invoices/issuing/IntegracaoSIEG.h"
#include "business/invoices/issuing/CamposNota.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfe/pcnNFe.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/db/ConsultaCacheada.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/CidadesDados.h"
#include "registers/IBPTDados.h"
#include "business/invoices/issuing/DocumentosFiscais.h"
#include "schema/Esquema.h"

namespace quarv {

using db::TDataSet;
using db::TField;
using rtl::Currency;

namespace {

// The approximate-tax warning is shown once per process.
std::atomic<bool> avisoTributosMostrado{false};

// The field is taken as present: what FieldByName gives is used without a check. Columns that a
// set may lack are read through moeda or real instead, which start from FindField.
std::string texto(TDataSet& d, const char* c) { return d.FieldByName(c)->AsString(); }
std::string aparado(TDataSet& d, const char* c) { return rtl::Trim(d.FieldByName(c)->AsString()); }
int inteiro(TDataSet& d, const char* c) { return d.FieldByName(c)->AsInteger(); }
// An amount of a field the set may lack (zero then, or when null).
Currency moedaDoCampo(TField* f) {
    // Zero stands for both a missing column and a null value, so callers can copy an amount
    // without testing first, but they cannot tell "not given" from a real zero. Where that
    // difference matters, as with the exemption reasons in preencherItens, the code tests IsNull
    // itself.
    if (!f || f->IsNull()) return Currency();
    // Floating columns are converted through FromDouble, and the other types are read as currency
    // directly. The column's type in the set decides this, so the same name may take either way in
    // different sets.
    if (f->DataType() == db::TFieldType::ftFloat) return Currency::FromDouble(f->AsFloat());
    return f->AsCurrency();
}
Currency moeda(TDataSet& d, const char* c) { return moedaDoCampo(d.FindField(c)); }
// The counterpart of moeda for values that must stay a double, such as the taxable unit price. A
// missing or null column reads as 0 here too.
double real(TDataSet& d, const char* c) {
    TField* f = d.FindField(c);
    return f && !f->IsNull() ? f->AsFloat() : 0;
}
std::string digitos(std::string_view s) { return rtl::SomenteNumeros(s); }
// A CPF/CNPJ without its mask: an alphanumeric CNPJ's letters kept (its
// digits alone are another document), for the writer to tell the layout
// takes none.
std::string documentoNFe(std::string_view s) { return rtl::CaracteresCPFCNPJ(s); }
// The recipient's IE indicator from what it has: "1" (contributor) only with
// a state registration, "2" for an exempt one, "9" otherwise, whatever kind
// the note holds (a consumer with a CPF and no registration is "9").
std::string IndicadorIEDestinatario(int Tipo, const std::string& IE, bool Isento) {
    if (Tipo == 9) return "9";
    if (Tipo == 2 || Isento) return "2";
    return IE.empty() ? "9" : "1";
}
// A lenient number: the mask is dropped, text without digits gives 0, and "12345-678" gives
// 12345678. Use inteiroExigido where a zero in the document would be wrong.
int inteiroDe(std::string_view s) {
    const std::string d = digitos(s);
    if (d.empty()) return 0;
    // Nine digits at most are converted, so the largest result is 999999999, which fits a 32-bit
    // int and keeps std::stoi from throwing for a long text. Digits after the ninth are dropped.
    return std::stoi(d.substr(0, 9));
}
// A number the document cannot go without (a city's IBGE code, a CEP):
// empty or not a number is refused with the conversion's message.
int inteiroExigido(std::string_view s) { return rtl::StrToInt(digitos(s)); }
// The code of a layout enumeration; an unknown code is refused by name.
template <class T>
T codigo(T (*conversao)(bool&, std::string_view), const std::string& valor, const char* campo) {
    // The conversion reports through ok whether it knew the value, and its result counts only
    // then. The exception carries both the refused value and the field's name, so the message
    // points to the column to correct.
    bool ok = false;
    T v = conversao(ok, valor);
    if (!ok) throw rtl::Exception(rtl::Format("Valor '%s' inválido para %s", {valor, std::string(campo)}));
    return v;
}
// Joins a date column and a time column into one moment: the whole part of the first plus the
// fraction of the second. A date of 45000.75 with a time of 2.5 gives 45000.5. A null date counts
// as 0 and a null time leaves midnight.
rtl::TDateTime dataHora(TDataSet& d, const char* data, const char* hora) {
    rtl::TDateTime v = d.FieldByName(data)->IsNull() ? 0 : std::floor(d.FieldByName(data)->AsDateTime());
    if (!d.FieldByName(hora)->IsNull()) {
        const double h = d.FieldByName(hora)->AsDateTime();
        v += h - std::floor(h);
    }
    return v;
}
// The separator goes in only when the field already has text, so a text never starts with one. An
// empty t still adds the separator to a filled field, which is why many callers test their text
// before calling.
void acrescentar(std::string& campo, const std::string& sep, const std::string& t) {
    if (!campo.empty()) campo += sep;
    campo += t;
}
// Thousands grouped and two decimals, for the texts people read; amounts of the document's own
// fields stay as Currency.
std::string valorTexto(Currency v) { return rtl::FormatCurr(",0.00", v); }

using TCamposLidos = db::TCamposPorNome;
// These overloads give the item loops the same reading names over fields found by name in
// TCamposPorNome. Campo is dereferenced as it comes, so the column must be there, while moeda goes
// through Achar and moedaDoCampo and takes a missing one as zero.
std::string texto(TCamposLidos& d, const char* c) { return d.Campo(c)->AsString(); }
std::string aparado(TCamposLidos& d, const char* c) { return rtl::Trim(d.Campo(c)->AsString()); }
int inteiro(TCamposLidos& d, const char* c) { return d.Campo(c)->AsInteger(); }
Currency moeda(TCamposLidos& d, const char* c) { return moedaDoCampo(d.Achar(c)); }
// The code of a layout enumeration read per item. The last few values met
// keep their codes (a note's items mostly repeat two or three situations,
// often in turns): a value is converted only when none of them is it.
template <class T>
class TCodigoItem {
public:
    // Only the pointer to the field's name is kept, not a copy of its text, so it must outlive
    // this object. The string literals passed in this code do.
    TCodigoItem(T (*Conversao)(bool&, std::string_view), const char* Campo) : conversao_(Conversao), campo_(Campo) {}
    // The strict reading, for values the document cannot go out without. Ler answers from the
    // remembered values; on an unknown one codigo converts it again just to raise the exception
    // naming the field.
    T operator()(const std::string& valor) {
        // A value the enumeration does not know is refused by codigo, with its message.
        T v{};
        return Ler(valor, v) ? v : codigo(conversao_, valor, campo_);
    }
    // The code, or false for a value the enumeration does not know.
    bool Ler(std::string_view valor, T& Codigo) {
        // A search through at most four remembered values. It compares the text itself, so "1" and
        // "01" are two entries, each converted on its own.
        TLido* l = nullptr;
        for (size_t i = 0; i < lidos_ && !l; ++i)
            if (vistos_[i].Valor == valor) l = &vistos_[i];
        if (!l) {
            // The first four distinct values fill the slots in order; after that the slots are
            // reused in turn. The fifth distinct value replaces slot 0, the sixth slot 1, and so
            // on, whatever slot was read last.
            l = &vistos_[lidos_ < Vistos ? lidos_++ : proximo_++ % Vistos];
            l->Valor = valor;
            // A value that failed is remembered as well, with Ok false, so a repeated unknown one
            // is not converted again. Slots are reused, and the conversion writes its verdict
            // straight into this one.
            l->Codigo = conversao_(l->Ok, valor);
        }
        // On an unknown value Codigo is left untouched. The lenient callers, the ICMS situation
        // outside CRT 2 and 3 and the IPI situation, count on this to keep the default already in
        // the document.
        if (l->Ok) Codigo = l->Codigo;
        return l->Ok;
    }

private:
    static constexpr size_t Vistos = 4;
    // One remembered conversion: the text as read, its code and whether the enumeration knew it.
    // Codigo means something only while Ok is true.
    struct TLido {
        std::string Valor;
        T Codigo{};
        bool Ok = false;
    };
    T (*conversao_)(bool&, std::string_view);
    const char* campo_;
    TLido vistos_[Vistos];
    // lidos_ counts the filled slots and stops at four, which also bounds the search; proximo_
    // starts to advance only then and picks the slot to replace.
    size_t lidos_ = 0, proximo_ = 0;
};

// Product codes for which preencherItens turns ICMS situation 60 into cstRep60 on an NF-e of
// layout 4. The list is in no order and is searched from end to end with std::find, so a code can
// be added at any place.
const int CombustiveisANP[] = {
    210203001, 320101001, 320101002, 320102002, 320102001, 320102003, 320102005, 320201001, 320103001, 220102001,
    320301001, 320103002, 820101032, 820101026, 820101027, 820101004, 820101005, 820101022, 820101031, 820101030,
    820101014, 820101006, 820101016, 820101015, 820101025, 820101017, 820101018, 820101019, 820101020, 820101021,
    420105001, 420101005, 420101004, 420102005, 420102004, 420104001, 820101033, 820101034, 420106001, 820101011,
    820101003, 820101013, 820101012, 420106002, 830101001, 420301004, 420202001, 420301001, 420301002, 410103001,
    410101001, 410102001, 430101004, 510101001, 510101002, 510102001, 510102002, 510201001, 510201003, 510301003,
    510103001, 510301001};

}  // namespace

// The present moment on the clock of the company's state, under the component's time zone
// settings. Issue time and contingency time both come from here, so the moments within one
// document agree.
rtl::TDateTime TDMNotasFiscais::AgoraDoDocumento() {
    return AgoraNoFuso(FConfig.UF, FNFe->Configuracoes().WebServices().TimeZoneConf);
}

// The same clock as AgoraDoDocumento, but for the state that a receiving body's code stands for,
// which may differ from the company's.
rtl::TDateTime TDMNotasFiscais::AgoraParaOrgao(int cOrgao) {
    return AgoraNoFuso(UFDoOrgao(cOrgao), FNFe->Configuracoes().WebServices().TimeZoneConf);
}

// Lists the FCP tags that a two-digit CST takes, each with a leading bar: "00" gives "|pFCP|vFCP".
// A tag may come twice, as pFCP does for "10"; the text is only searched, so this changes nothing.
// A CST outside the lists gives an empty text, which TextoFCPItem takes as no filter.
std::string TDMNotasFiscais::CamposFCPCST(const std::string& CST) {
    std::string r;
    auto em = [&](std::initializer_list<const char*> l) {
        return std::any_of(l.begin(), l.end(), [&](const char* c) { return CST == c; });
    };
    if (em({"10", "20", "51", "70", "90"})) r += "|vBCFCP|pFCP|vFCP";
    if (em({"00", "10", "20", "51", "70", "90"})) r += "|pFCP|vFCP";
    if (em({"10", "30", "70", "90"})) r += "|vBCFCPST|pFCPST|vFCPST";
    return r;
}

// Expects the three-digit CSOSN without the origin digit in front, which TextoFCPItem removes.
// Only the ST tags come back here, and another code gives an empty text.
std::string TDMNotasFiscais::CamposFCPCSOSN(int CSOSN) {
    return CSOSN == 201 || CSOSN == 202 || CSOSN == 203 || CSOSN == 900 ? "|vBCFCPST|pFCPST|vFCPST" : std::string();
}

// Writes an item's FCP amounts as readable text, such as "vBCFCP:100,00 pFCP:2%", for the item's
// additional information. The regime decides which code picks the tags: the CST for CRT 2 and 3,
// the CSOSN for 1 and 4.
std::string TDMNotasFiscais::TextoFCPItem(TDataSet& Item, const std::string& CRT) {
    std::string lista;
    // The first character of ICMS_CST is the origin, so "010" is looked up as "10". In the same
    // way the CSOSN loses its thousands: 1201 is looked up as 201.
    if (CRT == "2" || CRT == "3") lista = CamposFCPCST(rtl::Copy(texto(Item, "ICMS_CST"), 2, 2));
    else if (CRT == "1" || CRT == "4") lista = CamposFCPCSOSN(inteiro(Item, "CSOSN") % 1000);
    struct Campo {
        const char* Tag;
        const char* Coluna;
        bool Percentual;
    };
    // The order of this table is the order of the amounts in the text. Each row ties the tag shown
    // to the item column it is read from, and tells whether the number is a rate or an amount of
    // money.
    static const Campo campos[] = {{"vBCFCP", "ICMS_BASECALC_FCP", false},  {"pFCP", "ICMS_FCP", true},
                                   {"vFCP", "VALOR_ICMS_FCP", false},       {"vBCFCPST", "ICMS_BASECALC_FCP_ST", false},
                                   {"pFCPST", "ICMS_FCP_ST", true},         {"vFCPST", "VALOR_ICMS_FCP_ST", false}};
    std::string r;
    for (const Campo& c : campos) {
        const Currency v = moeda(Item, c.Coluna);
        // Zero, null and a column missing from the set all end here, so an item without FCP gives
        // an empty text and the caller adds nothing.
        if (v == Currency()) continue;
        if (!lista.empty() && lista.find(c.Tag) == std::string::npos) continue;
        // Rates show up to four decimals without trailing zeros and get a percent sign, so 2 reads
        // "2%"; amounts go through valorTexto with two decimals.
        const std::string valor =
            c.Percentual ? rtl::FormatFloat("##0.####", v.ToDouble()) + "%" : valorTexto(v);
        acrescentar(r, " ", std::string(c.Tag) + ":" + valor);
    }
    return r;
}

// The parameters object is kept between builds and made anew when the module works on another
// database. That replacement destroys the old object, so a reference got before the database
// changed must not be used afterwards.
TParametros& TDMNotasFiscais::parametrosBuild() {
    if (!FParametros || FParametros->Database() != FBancoDados) {
        FParametros = std::make_unique<TParametros>(FBancoDados);
        // Set right after creation, before the first read, so that the values this object reads
        // are kept from the start.
        FParametros->ManterLeituras();
    }
    return *FParametros;
}

// The entry for callers outside a build. It reads the folder settings through a fresh parameters
// object instead of the one kept by parametrosBuild.
void TDMNotasFiscais::ConfigurarArquivosNFe() {
    TParametros par(FBancoDados);
    configurarArquivosNFe(par);
}

bool TDMNotasFiscais::AvisoTributosAceito() {
    // exchange marks the warning as shown and tells in one atomic step whether it already was, so
    // two threads cannot both show it. The mark is set before the user answers: a cancel stops the
    // present build, and the next one goes on without asking.
    if (avisoTributosMostrado.exchange(true)) return true;
    return ui::MessageDlg("ATENÇÃO\r\rA impressão do valor aproximado dos tributos em documentos fiscais de venda a "
                          "consumidor final é obrigatória pela Lei Federal nº 12.741/2012.\rO método de cálculo do "
                          "valor aproximado encontra-se DESATIVADO no sistema.\rAcesse o menu Manutenção -> Parâmetros "
                          "-> Fiscal e informe o método de cálculo.\rClique em OK para continuar sem a impressão do "
                          "valor aproximado dos tributos.",
                          ui::mtWarning, ui::mbOKCancel) == ui::mrOk;
}

// Copies the folder settings into the component, which lives on from one build to the next. Paths
// are expanded before they are stored, so the component and the folder creation below work with
// the same final names.
void TDMNotasFiscais::configurarArquivosNFe(TParametros& par) {
    TArquivosConfNFe& arq = FNFe->Configuracoes().Arquivos();
    arq.Salvar = par.GetSalvarNFe();
    // The component outlives a build, so the list is emptied first; otherwise each build would add
    // the same levels again. The order of the additions that follow is the order of the folder
    // levels: CNPJ, model, month, series.
    arq.OrdenacaoPath.Clear();
    if (par.GetSepararCNPJNFe()) arq.OrdenacaoPath.Add(opCNPJ);
    if (par.GetSepararModeloNFe()) arq.OrdenacaoPath.Add(opModelo);
    if (par.GetPastaMensalNFe()) {
        arq.SetSepararPorMes(true);
        arq.OrdenacaoPath.Add(opData);
    }
    if (par.GetSepararSerieNFe()) arq.OrdenacaoPath.Add(opSerie);
    arq.EmissaoPathNFe = true;
    arq.PathNFe = ExpandirCaminho(par.GetPathNFe());
    arq.PathInu = ExpandirCaminho(par.GetPathInu());
    arq.PathEvento = ExpandirCaminho(par.GetPathEvento());
    arq.SetPathSalvar(ExpandirCaminho(par.GetPathSalvarNFe()));
    // With saving turned off the paths are still set, but no folder is created, so an unreachable
    // folder does not stop such a build here.
    if (!arq.Salvar) return;
    for (const std::string& pasta : {arq.PathNFe, arq.PathInu, arq.PathEvento, arq.PathSalvar()})
        CriarPastaGravavel(pasta);
}

// Leaves dstNFECodigo open on the note's random code, making one when there is none. construir
// calls it before it reads cNF and the check digit from that set.
void TDMNotasFiscais::GarantirCodigoNFe() {
    AbrirNFECodigo();
    if (!dstNFECodigo.IsEmpty()) return;
    // A note gets its random code once, before its first build, so that every
    // later build gives the same key (a code of 0 would be refused).
    const std::string modelo = texto(TabelaPrincipal, "MODELO");
    // Number, series, model, issue date, issuer's document and emission type are handed over
    // together, as these are what an access key is composed of besides the code itself.
    const std::string serie = texto(TabelaPrincipal, "SERIE");
    const int numero = inteiro(TabelaPrincipal, "NUMERO");
    GarantirCodigoChaveDFe(FBancoDados, modelo, serie, numero, UFParaCodigoUF(FConfig.UF),
                           TabelaPrincipal.FieldByName("DATAEMISSAO")->AsDateTime(), parametrosBuild().GetCNPJCPF(),
                           inteiroDe(texto(TabelaPrincipal, "NFE_TIPO_EMISSAO")));
    // The set was opened before the code was made and is still empty, so it is opened again;
    // construir then finds CODIGO and DV in it.
    AbrirNFECodigo();
}

// Chooses the builder by the note's model. With no note open, or with a model other than 55 and
// 65, nothing happens and no error is raised. An NFC-e started here is built as online; the
// offline form is asked for through GerarNFCe(true).
void TDMNotasFiscais::GerarNFe() {
    if (!TabelaPrincipal.Active()) return;
    const std::string modelo = texto(TabelaPrincipal, "MODELO");
    if (modelo == "55") GerarNFeModelo55();
    else if (modelo == "65") GerarNFCe(false);
}

void TDMNotasFiscais::GerarNFeModelo55() { construir(false, false); }
void TDMNotasFiscais::GerarNFCe(bool Offline) { construir(true, Offline); }

// Builds one document from the open note, in a fixed order: settings, checks, identification,
// parties, items, totals, then the component's generation. It may end early without an error when
// the folders fail on an NF-e or the tax warning is cancelled. Both happen before the component is
// cleared, so it still holds what it held before.
void TDMNotasFiscais::construir(bool NFCe, bool Offline) {
    TDataSet& N = TabelaPrincipal;
    // The settings and the company row cannot change during one build; each
    // is read once however many steps ask for it, and kept for the next
    // build until the parameters change in this program.
    TLeiturasLembradas lembradas(FBancoDados, FLeiturasBuild);
    // The parameters as the module last read them, unless they changed.
    TParametros& par = parametrosBuild();
    // 1. Folders: the documents' and the vault log's.
    if (NFCe) {
        // On an NFC-e a folder error goes up to the caller as an exception; no dialog is opened
        // here. On an NF-e the same two calls are caught, shown to the user and end the build.
        configurarArquivosNFe(par);
        TIntegracaoSIEG::ValidarDiretorios();
    } else {
        try {
            configurarArquivosNFe(par);
            TIntegracaoSIEG::ValidarDiretorios();
        } catch (const std::exception& e) {
            ui::MessageDlg("Erro no acesso aos diretórios de destino de arquivos\r\n" + std::string(e.what()),
                           ui::mtError, ui::mbOK);
            return;
        }
        // 2. The offline emission belongs to the NFC-e.
        if (aparado(N, "NFE_TIPO_EMISSAO") == "9")
            throw rtl::Exception("Tipo de emissão Offline só é permitida para NFC-e (modelo 65)");
    }
    // 3. The approximate-tax warning, once per process.
    const int origemTributos = static_cast<int>(par.GetOrigemTributos());
    // The warning matters only when no tax method is set and the sale is to a final consumer: an
    // NFC-e, or an NF-e with DESTINACAO_MERCADORIAS 0, the same test that fills indFinal below.
    // The && order keeps the dialog from opening in the other cases.
    if (origemTributos == 0 && (NFCe || inteiro(N, "DESTINACAO_MERCADORIAS") == 0) && !AvisoTributosAceito()) return;
    // 4. The separator of the texts.
    const std::string sep = FConfig.QuebrarLinhasInfAdicionais ? ";" : "-";
    // Must come before the identification, which copies the code into cNF; without it the first
    // build of a note would send 0.
    GarantirCodigoNFe();

    // 5. One note in the component.
    TREZoNFe& comp = *FNFe;
    // The component holds one note at a time here. An exception after this point leaves it with a
    // partly filled one, which the next build clears.
    comp.NotasFiscais().Clear();
    // The model is set before the version is configured, and both before VersaoDF is read. The
    // items, services and totals decide on layout 4 from the version stored in the note, so a
    // change of this order would change their output too.
    comp.Configuracoes().Geral().SetModeloDF(NFCe ? moNFCe : moNFe);
    ConfigurarVersaoNFe(comp, FBancoDados);
    NotaFiscal& nota = comp.NotasFiscais().Add();
    TNFe& nfe = nota.NFe();
    nfe.infNFe.Versao = VersaoDFParaDbl(comp.Configuracoes().Geral().VersaoDF());

    // Identification.
    TIde& ide = nfe.Ide;
    ide.nNF = inteiro(N, "NUMERO");
    ide.natOp = texto(N, "NATUREZA_OPERACAO");
    const int tipoPagamento = inteiro(N, "TIPO_PAGAMENTO");
    // 0 and 1 go through as they are and another value becomes 2, so an unusual payment type on
    // the note is not refused here.
    ide.indPag = codigo(StrParaIndicadorPagamento, std::to_string(tipoPagamento == 0 || tipoPagamento == 1 ? tipoPagamento : 2),
                        "indPag");
    ide.modelo = NFCe ? 65 : 55;
    ide.serie = rtl::StrToIntDef(rtl::Trim(texto(N, "SERIE")), 0);
    ide.cNF = dstNFECodigo.IsEmpty() ? 0 : inteiro(dstNFECodigo, "CODIGO");
    ide.cDV = dstNFECodigo.IsEmpty() ? 0 : rtl::StrToIntDef(texto(dstNFECodigo, "DV"), 0);
    // The note keeps its times on its state's clock, as the document carries
    // them (the books read the same day and month as the key and dhEmi).
    rtl::TDateTime emissao = dataHora(N, "DATAEMISSAO", "HORAEMISSAO");
    // Only the hour is replaced; the day of issue stays the note's. A note of 45000.25 built when
    // the clock says 45010.75 goes out as 45000.75.
    if (FConfig.UsarHoraAtualEmissao) {
        const rtl::TDateTime agora = AgoraDoDocumento();
        emissao = std::floor(emissao) + (agora - std::floor(agora));
    }
    ide.dEmi = emissao;
    // Without an exit date both dSaiEnt and hSaiEnt are left as they are. The exit hour below is
    // taken from the corrected moment, so the two fields cannot disagree.
    if (!N.FieldByName("DATASAIDA")->IsNull()) {
        ide.dSaiEnt = dataHora(N, "DATASAIDA", "HORASAIDA");
        // An exit is never before the issue, which the authority refuses
        // (506): one on the day of issue without its own time, or stored
        // before an issue time taken later (the current hour), leaves with it.
        if (ide.dSaiEnt < ide.dEmi) ide.dSaiEnt = ide.dEmi;
        ide.hSaiEnt = ide.dSaiEnt - std::floor(ide.dSaiEnt);
    }
    const std::string tipo = texto(N, "TIPO");
    // An E or e as first letter means an entry, "0"; another letter, or an empty type, counts as
    // an exit. The same test later decides between pick-up and delivery place.
    ide.tpNF = codigo(StrParaTipoNF, (!tipo.empty() && (tipo[0] == 'E' || tipo[0] == 'e')) ? "0" : "1", "tpNF");
    // A note without a purpose, stored as 0, counts as purpose 1, the normal one.
    ide.finNFe = codigo(StrParaFinalidadeNFe, std::to_string(std::max(1, inteiro(N, "NFE_FINALIDADE"))), "finNFe");
    const TCidadeDocumento cidadeEmpresa = CidadeDocumento(par.GetCidade(), FConfig.UF, FBancoDados);
    // The city where the tax arises is the company's own city. The issuer's address reuses this
    // code, so both come from one lookup.
    ide.cMunFG = inteiroDe(cidadeEmpresa.IBGE);
    // An IBGE city code has seven digits and begins with the two of its state: 3550308 / 100000
    // gives 35. When the city has no code, both cMunFG and cUF become 0.
    ide.cUF = ide.cMunFG / 100000;
    ide.verProc = "QUARV " + VersaoPrograma();
    ide.procEmi = codigo(StrParaProcessoEmissao, "0", "procEmi");
    ide.tpAmb = comp.Configuracoes().WebServices().Ambiente;
    const std::string ufDest = aparado(N, "UF_DESTINATARIO");
    if (NFCe) {
        // An NFC-e is taken as an operation inside the state whatever the note's row says; the
        // stored DESTINO_OPERACAO is looked at only for an NF-e.
        ide.idDest = codigo(StrParaDestinoOperacao, "1", "idDest");
    } else if (inteiro(N, "DESTINO_OPERACAO") != 0) {
        // A destination chosen on the note wins over the states of the parties, and it also keeps
        // preencherItens from changing idDest by the CFOP.
        ide.idDest = codigo(StrParaDestinoOperacao, std::to_string(inteiro(N, "DESTINO_OPERACAO")), "idDest");
    } else {
        // With none chosen, the same state gives "1", "EX" gives "3" and another state gives "2".
        // An empty recipient state also falls into "2". This is provisional when
        // ModoDeterminacaoIdDest is 1, as the items' CFOPs may then replace it.
        ide.idDest = codigo(StrParaDestinoOperacao,
                            rtl::SameText(ufDest, FConfig.UF) ? "1" : rtl::SameText(ufDest, "EX") ? "3" : "2", "idDest");
    }
    ide.tpImp = codigo(StrParaTipoImpressao, NFCe ? "4" : "1", "tpImp");
    // Offline overrides the stored type with "9"; otherwise an empty or zero type becomes "1". The
    // text is kept because the contingency branch below compares it.
    const std::string tpEmis = Offline ? "9" : std::to_string(std::max(1, inteiroDe(texto(N, "NFE_TIPO_EMISSAO"))));
    ide.tpEmis = codigo(StrParaTipoEmissao, tpEmis, "tpEmis");
    const int destinacao = inteiro(N, "DESTINACAO_MERCADORIAS");
    ide.indFinal = codigo(StrParaConsumidorFinal, NFCe || destinacao == 0 ? "1" : "0", "indFinal");
    ide.indPres = codigo(StrParaPresencaComprador, std::to_string(inteiro(N, "NFE_PRESENCA")), "indPres");

    // Contingency.
    if (!NFCe && (tpEmis == "6" || tpEmis == "7" || tpEmis == "4")) {
        // Types 6 and 7 are the SVC contingency and 4 is EPEC. Each keeps its own last
        // justification, so the text used for one is not offered for the other.
        const bool svc = tpEmis != "4";
        const std::string chave = svc ? "nfe.justificativa_svc" : "nfe.justificativa_epec";
        std::string just;
        LerConfiguracao(chave, "Webservices normais estão offline", true, just, FBancoDados);
        // The last justification is offered as the answer. Cancelling raises an exception and ends
        // the build, since a contingency document must tell why it was issued.
        if (!ui::InputQuery(svc ? "Contingência SVC" : "Contingência EPEC",
                            "Informe a justificativa para entrada em contingência:", just))
            throw rtl::Exception(svc ? "Justificativa para contingência SVC não foi informada"
                                     : "Justificativa para contingência EPEC não foi informada");
        ide.xJust = just;
        ide.dhCont = AgoraDoDocumento();
        // Stored only after the user confirmed, so that the next contingency note starts from this
        // text.
        GravarConfiguracao(chave, TipoConfigTexto, rtl::Variant(just), FBancoDados, false,
                           rtl::Variant(std::string("Webservices normais estão offline")));
    } else if (NFCe && (tpEmis == "4" || tpEmis == "9")) {
        std::string motivo, momento;
        LerConfiguracao("nfce.motivo_contingencia", "", true, motivo, FBancoDados);
        LerConfiguracao("nfce.datahora_contingencia", "", true, momento, FBancoDados);
        // The reason is used as stored, with no dialog: an NFC-e is issued at the counter, and
        // nobody is asked in the middle of a sale.
        ide.xJust = motivo;
        // The moment the company switched, kept on the state's clock as the
        // note's times are; now when the key does not hold one (the point of
        // sale goes offline without writing it).
        // not typed: a stored setting, written by the point of sale
        ide.dhCont = rtl::StrToDateTimeDef(momento, AgoraDoDocumento());
    }

    // Issuer.
    TEmit& emit = nfe.Emit;
    emit.xNome = par.GetRazaoSocial();
    emit.CNPJCPF = documentoNFe(par.GetCNPJCPF());
    emit.xFant = par.GetNome();
    emit.EnderEmit.xLgr = par.GetLogradouro();
    // The layout wants a number in the address, so a blank one is written as "S/N". The blank test
    // trims, but a filled number goes as it was typed.
    emit.EnderEmit.nro = rtl::Trim(par.GetNumero()).empty() ? "S/N" : par.GetNumero();
    emit.EnderEmit.xCpl = par.GetComplemento();
    emit.EnderEmit.xBairro = par.GetBairro();
    // The strict conversion: a company without a CEP stops the build. The recipient's CEP goes
    // through inteiroDe instead and may end as 0.
    emit.EnderEmit.CEP = inteiroExigido(par.GetCEP());
    emit.EnderEmit.cMun = ide.cMunFG;
    emit.EnderEmit.xMun = par.GetCidade();
    emit.EnderEmit.UF = FConfig.UF;
    emit.EnderEmit.cPais = cidadeEmpresa.Pais();
    emit.EnderEmit.xPais = cidadeEmpresa.NomePais;
    emit.EnderEmit.fone = digitos(par.GetTelefone());
    // The registration's digits, or "ISENTO" as it stands.
    const std::string ie = rtl::Trim(par.GetInscricaoEstadual());
    // "ISENTO" is recognised in upper or lower case and written in capitals; digitos alone would
    // turn it into an empty registration.
    emit.IE = rtl::SameText(ie, "ISENTO") ? std::string("ISENTO") : digitos(ie);
    emit.IEST = texto(N, "IE_SUBST_TRIBUTARIO");
    emit.IM = par.GetInscricaoMunicipal();
    // The CNAE goes with the municipal registration: without one it is not even read.
    if (!emit.IM.empty()) {
        std::string cnae;
        LerConfiguracao("parametros.CNAE", "", true, cnae, FBancoDados);
        emit.CNAE = cnae;
    }
    // Kept as text because the item code compares it in several places: 2 and 3 take the CST, the
    // others the CSOSN.
    const std::string crt = std::to_string(inteiro(N, "CRT"));
    emit.CRT = codigo(StrParaCRT, crt, "CRT");

    // Recipient.
    TDest& dest = nfe.Dest;
    dest.CNPJCPF = documentoNFe(texto(N, "CPFCNPJ_DESTINATARIO"));
    dest.xNome = texto(N, "NOME_DESTINATARIO");
    if (NFCe) {
        // The consumer of an NFC-e goes as a non-contributor, and dest.IE is not filled at all, so
        // a registration on the note does not reach the document.
        dest.indIEDest = codigo(StrParaIndicadorIEDest, "9", "indIEDest");
    } else {
        dest.IE = digitos(texto(N, "IE_DESTINATARIO"));
        const bool isento = rtl::SameText(rtl::Trim(texto(N, "IE_DESTINATARIO")), "ISENTO");
        if (isento) dest.IE.clear();
        // The indicator weighs the note's kind against what is really there: type 1 with no digits
        // in the registration gives "9", and "ISENTO" gives "2" unless the kind is 9, which is
        // tested first.
        dest.indIEDest = codigo(StrParaIndicadorIEDest,
                                IndicadorIEDestinatario(inteiro(N, "TIPO_IE_DESTINATARIO"), dest.IE, isento),
                                "indIEDest");
        // An exempt contributor carries no registration.
        if (dest.indIEDest == inIsento) dest.IE.clear();
    }
    // A foreign document is taken only when there is no CPF or CNPJ. For an NF-e the check below
    // accepts it in place of one.
    if (dest.CNPJCPF.empty()) dest.idEstrangeiro = aparado(N, "DOC_ESTRANGEIRO_DESTINATARIO");
    // An NF-e names its recipient: one of no document (the counter's
    // consumer) is refused naming the client before anything is sent, never
    // sent as zeros.
    if (!NFCe && dest.CNPJCPF.find_first_not_of('0') == std::string::npos && dest.idEstrangeiro.empty())
        throw rtl::Exception(rtl::Format(
            "O destinatário %s (cliente %d) não tem CPF nem CNPJ, que a NF-e exige: informe-o no cadastro do "
            "cliente ou na nota antes de enviá-la",
            {rtl::Trim(dest.xNome), inteiro(N, "CODIGO_DESTINATARIO")}));
    TEndereco& ed = dest.EnderDest;
    ed.xLgr = texto(N, "LOGRADOURO_DESTINATARIO");
    ed.nro = texto(N, "NUMERO_DESTINATARIO");
    // An NF-e gets "S/N" for a blank number in any case. An NFC-e gets it only when there is a
    // street, so that a consumer without an address does not end up with a lone "S/N".
    if (rtl::Trim(ed.nro).empty() && (!NFCe || !rtl::Trim(ed.xLgr).empty())) ed.nro = "S/N";
    ed.xCpl = texto(N, "COMPLEMENTO_DESTINATARIO");
    ed.xBairro = texto(N, "BAIRRO_DESTINATARIO");
    // A consumer's street without a district (the layout asks one with a
    // street) goes as not given.
    if (NFCe && !rtl::Trim(ed.xLgr).empty() && rtl::Trim(ed.xBairro).empty()) ed.xBairro = "N/A";
    const std::string cidadeDest = texto(N, "MUNICIPIO_DESTINATARIO");
    // A consumer's address without a city is still domestic.
    if (!cidadeDest.empty() || NFCe) {
        // The lookup uses name and state together, as cities of the same name exist in different
        // states.
        const TCidadeDocumento cidade = CidadeDocumento(cidadeDest, ufDest, FBancoDados);
        ed.cPais = cidade.Pais();
        ed.xPais = cidade.NomePais;
        // An NFC-e whose city gives no country is set to 1058, the domestic code, so the branch
        // below still fills the state and the CEP.
        if (NFCe && ed.cPais == 0) {
            ed.cPais = 1058;
            ed.xPais = NomePais(ed.cPais, FBancoDados);
        }
        // City code, state and CEP belong to domestic addresses. For a recipient in another
        // country these fields are left as they are and only the country goes.
        if (ed.cPais == 1058) {
            const std::string& ibge = cidade.IBGE;
            // An NF-e stops on a city without an IBGE code, while an NFC-e goes on and gets 0 from
            // inteiroDe, since a consumer may be left without an address.
            if (!NFCe && (ibge.empty() || ibge == "0"))
                throw rtl::Exception(rtl::Format("'%s' não é um código de município válido", {ibge}));
            ed.cMun = inteiroDe(ibge);
            ed.xMun = cidadeDest;
            ed.UF = ufDest;
            ed.CEP = inteiroDe(texto(N, "CEP_DESTINATARIO"));
        }
    }
    ed.fone = digitos(texto(N, "TELEFONE_DESTINATARIO"));
    dest.ISUF = texto(N, "SUFRAMA_DESTINATARIO");
    dest.Email = texto(N, "EMAIL_DESTINATARIO");

    // Delivery or pick-up place.
    if (!NFCe && inteiro(N, "TEM_LOCAL_ENTREGA") != 0) {
        AbrirLocalEntrega();
        if (!dstLocalEntrega.IsEmpty()) {
            // On an entry note the place is where the goods are picked up, on an exit where they
            // are delivered. Both share the base TLocal, so one block of assignments fills either.
            TLocal& l = (!tipo.empty() && (tipo[0] == 'E' || tipo[0] == 'e')) ? static_cast<TLocal&>(nfe.Retirada) : static_cast<TLocal&>(nfe.Entrega);
            TDataSet& e = dstLocalEntrega;
            l.CNPJCPF = documentoNFe(texto(e, "CPF_CNPJ"));
            l.xNome = texto(e, "NOME");
            l.CEP = inteiroDe(texto(e, "CEP"));
            l.xLgr = texto(e, "LOGRADOURO");
            l.nro = texto(e, "NUMERO");
            l.xCpl = texto(e, "COMPLEMENTO");
            l.xBairro = texto(e, "BAIRRO");
            // Unlike the recipient's city on an NFC-e, this one is required: a place whose city
            // has no code stops the build.
            l.cMun = inteiroExigido(IBGEPaisPorNome(texto(e, "CIDADE"), texto(e, "UF"), FBancoDados));
            l.xMun = texto(e, "CIDADE");
            l.UF = texto(e, "UF");
        }
    }

    // Intermediary.
    AbrirIntermediador();
    // A row in this set means that the sale went through an intermediary; the indicator and the
    // intermediary's data are filled together.
    if (!dstIntermediador.IsEmpty()) {
        ide.indIntermed = codigo(StrParaIndIntermed, "1", "indIntermed");
        nfe.infIntermed.CNPJ = documentoNFe(texto(dstIntermediador, "CPF_CNPJ"));
        nfe.infIntermed.idCadIntTran = texto(dstIntermediador, "IDENTIFICADOR");
    } else if (inteiro(N, "NFE_PRESENCA") != 0 && inteiro(N, "NFE_PRESENCA") != 5) {
        // Without an intermediary, "0" is stated only when the presence is neither 0 nor 5; for
        // those two the indicator is left out.
        ide.indIntermed = codigo(StrParaIndIntermed, "0", "indIntermed");
    }

    // The items go first because the totals need their sums, and because they may still change
    // idDest. somas carries what the note's row does not hold: service totals, tax amounts for the
    // texts and the export mark.
    TSomasItens somas = preencherItens(nfe, NFCe, crt, sep);
    preencherTotais(nfe, NFCe, sep, somas, par);
    // The component generates its document from the filled structure, so a value set after this
    // call would not be in it.
    comp.NotasFiscais().GerarNFe();
}

// ---- Items -----------------------------------------------------------------------------

std::string TDMNotasFiscais::GTINDocumento(const std::string& GTIN) {
    // A blank GTIN becomes "SEM GTIN" from layout 4.00 on, where the field must be present; before
    // that it stays blank. Product, taxable unit and service codes all pass here.
    const std::string t = rtl::Trim(GTIN);
    return t.empty() && FNFe->Configuracoes().Geral().VersaoDF() >= ve400 ? std::string("SEM GTIN") : t;
}

namespace {
Currency somarItens(TDataSet& I, const char* Coluna) {
    Currency soma;
    // PercorrerLinhas walks the rows and the lambda adds one amount per row, so a null or missing
    // column adds zero and a set without rows gives zero.
    PercorrerLinhas(I, [&] { soma += moeda(I, Coluna); });
    return soma;
}
}  // namespace

// The PIS and COFINS situations of a build's items or services.
struct TDMNotasFiscais::TCodigosPISCOFINS {
    // One object serves a whole loop, so a situation repeated on many items is converted once. The
    // reading is strict: a code the enumeration does not know stops the build.
    TCodigoItem<TpcnCstPis> PIS{StrParaCSTPIS, "CST do PIS"};
    TCodigoItem<TpcnCstCofins> COFINS{StrParaCSTCOFINS, "CST da COFINS"};
};

// Counts product items only, as services live in another set. Their PIS and COFINS go to the ISSQN
// totals through the sums made in preencherServicos.
Currency TDMNotasFiscais::SomarPISItens() { return somarItens(TabelaDetalhe, "VALOR_PIS"); }
Currency TDMNotasFiscais::SomarCOFINSItens() { return somarItens(TabelaDetalhe, "VALOR_COFINS"); }

// Turns each product row into one item of the document and gathers in s what the totals and texts
// need later. The services follow at the end, since their numbering goes on from the last product.
TDMNotasFiscais::TSomasItens TDMNotasFiscais::preencherItens(TNFe& nfe, bool NFCe, const std::string& crt,
                                                              const std::string& sep) {
    (void)sep;
    TSomasItens s;
    TDataSet& N = TabelaPrincipal;
    TDataSet& I = TabelaDetalhe;
    TCamposLidos ci(I);
    const bool layout4 = nfe.infNFe.Versao >= 4;
    auto gtin = [this](const std::string& v) { return GTINDocumento(v); };
    AbrirItensTributavel();
    // The products and serial rows of the note's items, at once; the serial
    // rows only when an item has a serial number (no other looks them up).
    TField* serieItem = ci.Campo("NUMERO_SERIE");
    bool comSerie = false;
    // Looks for one item with a serial number and stops at the first. The display row is put back
    // to -1 after the scan, so the walk below reads by the current record again.
    for (int linha = 0; linha < I.DisplayRowCount() && !comSerie; ++linha) {
        I.SetDisplayRow(linha);
        comSerie = !serieItem->IsNull();
    }
    I.SetDisplayRow(-1);
    // Done before the loop, where preencherProduto asks for the product of each item.
    abrirProdutosNota();
    qrySeriacoesNota.Close();
    // The query is closed before its parameter changes, so it cannot keep showing the serial rows
    // of another note.
    qrySeriacoesNota.ParamByName("ID_NOTAFISCAL")->SetAsInteger(inteiro(N, "ID_NOTAFISCAL"));
    if (comSerie) {
        qrySeriacoesNota.Open();
        qrySeriacoesNota.FetchAll();
    } else {
        // Opened with no rows instead of left closed, so the item code can go on using the set
        // without asking whether the note has serial numbers.
        qrySeriacoesNota.OpenEmpty();
    }
    // The same value for all items, so it is converted once outside the loop.
    const auto indEscala = codigo(StrParaIndEscala, "S", "indEscala");
    TCodigoItem<TpcnIndicadorTotal> indTot(StrParaIndicadorTotal, "indTot");
    TCodigoItem<TpcnOrigemMercadoria> orig(StrParaOrigemMercadoria, "orig");
    TCodigoItem<TpcnDeterminacaoBaseIcms> modBC(StrParaDeterminacaoBaseIcms, "modBC");
    TCodigoItem<TpcnDeterminacaoBaseIcmsST> modBCST(StrParaDeterminacaoBaseIcmsST, "modBCST");
    TCodigoItem<TpcnCSOSNIcms> CSOSN(StrParaCSOSN, "CSOSN");
    TCodigoItem<TpcnCSTIcms> cstICMS(StrParaCSTICMS, "CST");
    TCodigoItem<TpcnCstIpi> cstIpi(StrParaCSTIPI, "CST do IPI");
    TCodigosPISCOFINS cstPISCOFINS;
    // This and the next two values do not depend on the item and are read once before the walk.
    const int modoIdDest = FConfig.ModoDeterminacaoIdDest;
    const int destinoOperacao = inteiro(N, "DESTINO_OPERACAO");
    const std::string ufEmpresa = FConfig.UF;
    // The walk moves the cursor of the set the window shows. The bookmark remembers the user's row
    // and the controls are held, so the screen does not run through the items.
    const db::TBookmark marca = I.GetBookmark();
    I.DisableControls();
    for (I.First(); !I.Eof(); I.Next()) {
        TDetCollectionItem& det = nfe.Det.New();
        TProd& p = det.Prod;
        p.cProd = texto(ci, "COD_ITEM");
        p.nItem = inteiro(ci, "ITEM");
        p.xProd = texto(ci, "DESCRICAO");
        p.cEAN = gtin(texto(ci, "GTIN"));
        p.cBarra = texto(ci, "CODIGO_BARRAS");
        p.NCM = digitos(texto(ci, "CLASS_FISCAL"));
        p.EXTIPI = aparado(ci, "EX_IPI");
        p.indEscala = indEscala;
        p.CEST = aparado(ci, "CEST");
        const int cfop = inteiro(ci, "CFOP");
        p.CFOP = std::to_string(cfop);
        p.uCom = aparado(ci, "UNIDADE");
        p.qCom = moeda(ci, "QUANTIDADE");
        p.vUnCom = moeda(ci, "VALOR_UNITARIO").ToDouble();
        // A unit price stored as floating is taken again straight from the column, because the
        // pass through Currency above may have cut its decimals.
        if (ci.Campo("VALOR_UNITARIO")->DataType() == db::TFieldType::ftFloat)
            p.vUnCom = ci.Campo("VALOR_UNITARIO")->AsFloat();
        p.vProd = moeda(ci, "VALOR_TOTAL");
        // Only for an NF-e with no destination chosen on the note. The first digit of the CFOP
        // tells it: 1 or 5 inside the state, 2 or 6 another state, 3 or 7 abroad, so 6102 gives
        // "2". Each item sets it again, so the last recognised CFOP stands. It has to come before
        // the UF-destination group below, which reads idDest.
        if (!NFCe && destinoOperacao == 0 && modoIdDest == 1) {
            const char c = p.CFOP.empty() ? '0' : p.CFOP[0];
            const char* id = (c == '1' || c == '5') ? "1" : (c == '2' || c == '6') ? "2" : (c == '3' || c == '7') ? "3" : nullptr;
            if (id) nfe.Ide.idDest = codigo(StrParaDestinoOperacao, id, "idDest");
        }
        // A taxable unit recorded for the item replaces the commercial one, for goods sold in one
        // unit and taxed in another.
        if (LocalizarItemTributavel()) {
            TDataSet& t = dstItensTributavel;
            p.uTrib = aparado(t, "UNIDADE");
            p.cEANTrib = gtin(texto(t, "GTIN"));
            p.cBarraTrib = texto(t, "CODIGO_BARRAS");
            p.qTrib = Currency::FromDouble(real(t, "QUANTIDADE"));
            p.vUnTrib = real(t, "VALOR_UNITARIO");
        } else {
            // With no taxable row the commercial unit, codes, quantity and price are repeated, so
            // the two pairs of values agree. These must already be set at this point.
            p.uTrib = p.uCom;
            p.cEANTrib = p.cEAN;
            p.cBarraTrib = p.cBarra;
            p.qTrib = p.qCom;
            p.vUnTrib = p.vUnCom;
        }
        p.vFrete = moeda(ci, "VALOR_FRETE");
        p.vSeg = moeda(ci, "VALOR_SEGURO");
        p.vDesc = moeda(ci, "VALOR_DESCONTO");
        p.vOutro = moeda(ci, "VALOR_DESPESAS");
        p.IndTot = indTot(std::to_string(inteiro(ci, "SOMAR_TOTAL")));

        // Item text and FCP text.
        std::string info = texto(ci, "INFORMACOES_ADICIONAIS");
        if (!NFCe) info = rtl::Trim(info);
        // Line breaks of the item text become ";", so a note typed in several lines goes as one.
        info = rtl::StringReplace(info, "\r\n", ";", rtl::rfReplaceAll);
        const std::string fcp = TextoFCPItem(I, crt);
        if (!fcp.empty()) acrescentar(info, "\r\n", fcp);

        // Product, fuel, serial data.
        std::string codigoANP;
        // Must run before infAdProd is set, as it may add the vehicle's data to info, and before
        // the ICMS, which needs codigoANP. Both come back through reference parameters.
        preencherProduto(det, info, codigoANP, NFCe);
        det.infAdProd = info;

        // ICMS.
        TImposto& imp = det.Imposto;
        TICMS& icms = imp.ICMS;
        const std::string icmsCST = texto(ci, "ICMS_CST");
        const int csosn = inteiro(ci, "CSOSN");
        // True for the regimes that use the CST. It decides where the origin comes from, whether
        // an unknown CST is refused and whether a CSOSN is written.
        const bool normal = crt == "2" || crt == "3";
        // The origin is the first digit in both codings: "010" gives "0" from the CST, and a CSOSN
        // stored as 1102 gives 1102 / 1000 = 1.
        icms.orig = orig(normal ? rtl::Copy(icmsCST, 1, 1) : std::to_string(csosn / 1000));
        // The last two characters are the situation without its origin, so "060" gives "60"; a
        // shorter value is used whole. The fuel and single-phase tests below compare this text.
        std::string cst = icmsCST.size() >= 2 ? icmsCST.substr(icmsCST.size() - 2) : icmsCST;
        // Strict when the regime works by CST. Otherwise the CST is only additional: a known one
        // is filled in and an unknown one is ignored.
        if (normal) icms.CST = cstICMS(cst);
        else if (!cst.empty()) cstICMS.Ler(cst, icms.CST);
        icms.modBC = modBC(std::to_string(inteiro(ci, "ICMS_MODALIDADE_BC")));
        icms.pRedBC = moeda(ci, "ICMS_REDUCAO_BC");
        icms.vBC = moeda(ci, "ICMS_BASECALC");
        icms.pICMS = moeda(ci, "ICMS");
        icms.pDif = moeda(ci, "ICMS_DIFERIMENTO");
        // With CRT 1 and a CSOSN of the 200 group the own rate is sent as zero, replacing the one
        // just read: 1202 % 1000 gives 202, which begins with 2.
        if (crt == "1" && std::to_string(csosn % 1000).rfind('2', 0) == 0) icms.pICMS = Currency();
        // Situation 60 of a listed fuel is sent under the repass group. It needs codigoANP, which
        // is empty when the item has no product or the product no ANP code.
        if (!NFCe && layout4 && cst == "60" && !codigoANP.empty()) {
            const int anp = inteiroDe(codigoANP);
            if (std::find(std::begin(CombustiveisANP), std::end(CombustiveisANP), anp) != std::end(CombustiveisANP))
                icms.CST = cstRep60;
        }
        icms.vICMS = moeda(ci, "VALOR_ICMS");
        icms.vICMSOp = moeda(ci, "VALOR_ICMS_OPERACAO");
        icms.vICMSDif = moeda(ci, "VALOR_ICMS_DIFERIDO");
        icms.modBCST = modBCST(std::to_string(inteiro(ci, "ICMS_MODALIDADE_BC_ST")));
        icms.pRedBCST = moeda(ci, "ICMS_REDUCAO_BC_ST");
        icms.pMVAST = moeda(ci, "ICMS_MARGEM_ST");
        // The item has one column for this base, and it fills both the ST field and the
        // retained-ST one. The amount and the FCP-ST rate below are doubled in the same way.
        icms.vBCST = icms.vBCSTRet = moeda(ci, "ICMS_BASECALC_ST");
        icms.pICMSST = moeda(ci, "ICMS_ST");
        icms.vICMSST = icms.vICMSSTRet = moeda(ci, "VALOR_ICMS_ST");
        icms.vBCFCP = moeda(ci, "ICMS_BASECALC_FCP");
        icms.pFCPDif = moeda(ci, "ICMS_DIFERIMENTO_FCP");
        icms.pFCP = moeda(ci, "ICMS_FCP");
        icms.vFCP = moeda(ci, "VALOR_ICMS_FCP");
        icms.vFCPDif = moeda(ci, "VALOR_ICMS_FCP_DIFERIDO");
        icms.vFCPEfet = moeda(ci, "VALOR_ICMS_FCP_EFETIVO");
        icms.vBCFCPST = moeda(ci, "ICMS_BASECALC_FCP_ST");
        icms.pFCPST = icms.pFCPSTRet = moeda(ci, "ICMS_FCP_ST");
        icms.vFCPST = moeda(ci, "VALOR_ICMS_FCP_ST");
        // Null is tested on the field, because read as a number it could not be told from a reason
        // of 0. Without a reason the document keeps its default.
        if (!ci.Campo("ICMS_MOTIVO_DESON")->IsNull())
            icms.motDesICMS = codigo(StrParaMotivoDesoneracao, std::to_string(inteiro(ci, "ICMS_MOTIVO_DESON")),
                                     "motDesICMS");
        icms.vICMSDeson = moeda(ci, "VALOR_ICMS_DESON");
        // The deduction indicator is given only with an exempted amount. It is "1" when the note's
        // REM_DESON_ICMS_VALOR_NF is 0 and "0" otherwise.
        if (icms.vICMSDeson > Currency())
            icms.indDeduzDeson = codigo(StrParaIndicadorEx, inteiro(N, "REM_DESON_ICMS_VALOR_NF") == 0 ? "1" : "0",
                                        "indDeduzDeson");
        if (!ci.Campo("ICMS_MOTIVO_DESON_ST")->IsNull())
            icms.motDesICMSST = codigo(StrParaMotivoDesoneracao, std::to_string(inteiro(ci, "ICMS_MOTIVO_DESON_ST")),
                                       "motDesICMSST");
        icms.vICMSSTDeson = moeda(ci, "VALOR_ICMS_DESON_ST");
        // The situations of single-phase ICMS, taxed by quantity with a rate in money per unit.
        // Other situations leave this group of fields alone.
        if (cst == "02" || cst == "15" || cst == "53" || cst == "61") {
            icms.qBCMono = moeda(ci, "ICMS_BASECALC_QTD_MONO");
            icms.adRemICMS = moeda(ci, "ICMS_ADREM");
            icms.vICMSMonoOp = moeda(ci, "VALOR_ICMS_MONO_OP");
            // Replaces the deferral read from ICMS_DIFERIMENTO above, since for these situations
            // the rate is kept in a column of its own. This block must therefore stay after that
            // reading.
            icms.pDif = moeda(ci, "ICMS_MONO_DIFERIMENTO");
            icms.vICMSMonoDif = moeda(ci, "VALOR_ICMS_MONO_DIF");
            icms.vICMSMono = moeda(ci, "VALOR_ICMS_MONO");
            icms.qBCMonoReten = moeda(ci, "ICMS_BASECALC_QTD_MONO_RETEN");
            icms.adRemICMSReten = moeda(ci, "ICMS_ADREM_RETEN");
            icms.vICMSMonoReten = moeda(ci, "VALOR_ICMS_MONO_RETEN");
            icms.pRedAdRem = moeda(ci, "ICMS_RED_ALIQ_ADREM");
            if (!ci.Campo("ICMS_MOTIVO_RED_ALIQ_ADREM")->IsNull())
                icms.motRedAdRem = codigo(StrParaMotRedAdRem, std::to_string(inteiro(ci, "ICMS_MOTIVO_RED_ALIQ_ADREM")),
                                          "motRedAdRem");
            icms.qBCMonoRet = moeda(ci, "ICMS_BASECALC_QTD_MONO_RET");
            icms.adRemICMSRet = moeda(ci, "ICMS_ADREM_RET");
            icms.vICMSMonoRet = moeda(ci, "VALOR_ICMS_MONO_RET");
        }
        // The origin's thousands are removed: 1102 is sent as 102. The reading is strict, so a
        // regime without CST needs a valid CSOSN on each product item.
        if (!normal) icms.CSOSN = CSOSN(std::to_string(csosn % 1000));
        icms.pCredSN = moeda(ci, "CREDITO_SN");
        icms.vCredICMSSN = moeda(ci, "VALOR_CREDITO_SN");
        // The highest credit rate among the items, quoted in the text on the use of the ICMS
        // credit.
        s.MaiorCreditoSN = std::max(s.MaiorCreditoSN, icms.pCredSN);

        // The share of the destination state applies when all hold: an NF-e, a final consumer, an
        // operation between states and a recipient of type 9, a non-contributor. The test looks at
        // idDest as it stands for this item, after the CFOP may have changed it.
        if (!NFCe && inteiro(N, "DESTINACAO_MERCADORIAS") == 0 && DestinoOperacaoParaStr(nfe.Ide.idDest) == "2" &&
            inteiro(N, "TIPO_IE_DESTINATARIO") == 9) {
            TICMSUFDest& u = imp.ICMSUFDest;
            u.vBCUFDest = moeda(ci, "ICMS_BASECALC_UF_DEST");
            u.vBCFCPUFDest = moeda(ci, "ICMS_BASECALC_FCP_UF_DEST");
            u.pFCPUFDest = moeda(ci, "ICMS_FCP_UF_DEST");
            u.pICMSUFDest = moeda(ci, "ICMS_UF_DEST");
            u.pICMSInter = moeda(ci, "ICMS_INTERESTADUAL");
            u.pICMSInterPart = moeda(ci, "ICMS_PART_UF_DEST");
            u.vFCPUFDest = moeda(ci, "VALOR_FCP_UF_DEST");
            u.vICMSUFDest = moeda(ci, "VALOR_ICMS_UF_DEST");
            u.vICMSUFRemet = moeda(ci, "VALOR_ICMS_UF_REM");
        }
        if (!NFCe) {
            TIPI& ipi = imp.IPI;
            const std::string cstIPI = aparado(ci, "IPI_CST");
            // Lenient: an IPI situation the enumeration does not know leaves the default and does
            // not stop the note.
            if (!cstIPI.empty()) cstIpi.Ler(cstIPI, ipi.CST);
            ipi.cEnq = aparado(ci, "IPI_COD_ENQ");
            ipi.vBC = moeda(ci, "IPI_BASECALC");
            ipi.pIPI = moeda(ci, "IPI");
            ipi.vIPI = moeda(ci, "VALOR_IPI");
            det.pDevol = moeda(ci, "PERC_DEVOLUCAO");
            det.vIPIDevol = moeda(ci, "VALOR_IPI_DEVOLUCAO");
        }
        // Products and services share this step; each passes the names of its base columns and its
        // own remembered codes.
        preencherPISCOFINS(imp, ci, "PIS_BASECALC", "COFINS_BASECALC", cstPISCOFINS);
        imp.vTotTrib = moeda(ci, "VALOR_TRIBUTOS");
        s.TotalTributos += imp.vTotTrib;
        // Items without an approximate tax are left out of the IBPT sums altogether, so their
        // value does not enlarge the base used for the text.
        if (imp.vTotTrib > Currency()) {
            const std::string cst = texto(ci, "ICMS_CST");
            const char origem = cst.empty() ? '0' : cst[0];
            // The rates come from the table by NCM and exception. The base is the total less the
            // discount: 100.00 with 10.00 off counts 90.00. Origins 0, 3, 4 and 5 take the
            // national federal rate, the others the imported one; an empty CST counts as origin 0.
            somarIBPT(s, false, DMIbpt().Procurar(aparado(ci, "CLASS_FISCAL"), aparado(ci, "EX_IPI"), tabNCM, false, true),
                      moeda(ci, "VALOR_TOTAL") - moeda(ci, "VALOR_DESCONTO"),
                      origem == '0' || origem == '3' || origem == '4' || origem == '5');
        }
        p.cBenef = texto(ci, "COD_BENEFICIO_FISCAL");
        p.xPed = texto(ci, "PEDCOMPRA_NUMERO");
        // An order line of zero means that none was given, so the field is left empty instead of
        // sending "0".
        if (inteiro(ci, "PEDCOMPRA_ITEM") > 0) p.nItemPed = std::to_string(inteiro(ci, "PEDCOMPRA_ITEM"));
        if (!NFCe) {
            imp.II.vBc = moeda(ci, "II_BASECALC");
            imp.II.vII = moeda(ci, "VALOR_II");
            // The purchase's import declaration matters only to an import item.
            if (cfop / 1000 == 3) AbrirImportacao();
            // The CFOP test comes first, so the set is asked for its rows only for items whose
            // import was just opened. An import item without a declaration goes on without the
            // group.
            if (cfop / 1000 == 3 && !qyImportacao.IsEmpty()) {
                TDICollectionItem& di = p.DI.New();
                di.nDi = texto(qyImportacao, "NUMERO");
                di.dDi = qyImportacao.FieldByName("DATA_DI")->AsDateTime();
                di.xLocDesemb = texto(qyImportacao, "LOCAL_DESEMBARACO");
                di.UFDesemb = texto(qyImportacao, "UF_DESEMBARACO");
                di.dDesemb = qyImportacao.FieldByName("DATA_DESEMBARACO")->AsDateTime();
                di.cExportador = texto(qyImportacao, "COD_EXPORTADOR");
                di.vAFRMM = moeda(qyImportacao, "VALOR_AFRMM");
                // The route, the intermediation and, for an import on
                // another's account or order, the acquirer as the
                // declaration stored them; one missing is refused by name.
                const auto exigido = [&](const char* campo, const char* rotulo) {
                    if (qyImportacao.FieldByName(campo)->IsNull() || inteiro(qyImportacao, campo) == 0)
                        throw rtl::Exception(rtl::Format(
                            "Informe %s da declaração de importação %s (aba \"Importação\" da compra)",
                            {std::string(rotulo), di.nDi}));
                    return std::to_string(inteiro(qyImportacao, campo));
                };
                di.tpViaTransp = codigo(StrParaTipoViaTransp, exigido("VIA_TRANSPORTE", "a via de transporte"),
                                        "tpViaTransp");
                di.tpIntermedio = codigo(StrParaTipoIntermedio, exigido("TIPO_INTERMEDIO", "o tipo de intermédio"),
                                         "tpIntermedio");
                // An import on one's own account has no third party. In the other kinds both the
                // acquirer's CNPJ and state are demanded, and the message names the CNPJ first
                // when both are missing.
                if (di.tpIntermedio != tiContaPropria) {
                    di.CNPJ = documentoNFe(texto(qyImportacao, "CNPJ_ADQUIRENTE"));
                    di.UFTerceiro = aparado(qyImportacao, "UF_TERCEIRO");
                    if (di.CNPJ.empty() || di.UFTerceiro.empty())
                        throw rtl::Exception(rtl::Format(
                            "Informe %s da declaração de importação %s, por conta e ordem ou por encomenda "
                            "(aba \"Importação\" da compra)",
                            {std::string(di.CNPJ.empty() ? "o CNPJ do adquirente" : "a UF do adquirente"), di.nDi}));
                }
                // The declaration's header comes from the purchase, but the addition is the item's
                // own: its number, sequence, maker and discount are columns of the item.
                TAdiCollectionItem& adi = di.adi.New();
                adi.nAdicao = inteiro(ci, "NUMERO_ADICAO");
                adi.nSeqAdi = inteiro(ci, "SEQ_ITEM_ADICAO");
                adi.cFabricante = texto(ci, "COD_FABRICANTE_ADICAO");
                adi.vDescDI = moeda(ci, "DESCONTO_ADICAO");
                adi.nDraw = texto(ci, "DRAWBACK");
            }
            // Export data goes with the CFOPs from 7000 up and with 3503. One such item is enough
            // to set Exportacao, which makes preencherTotais write the place of embarkation.
            if (cfop >= 7000 || cfop == 3503) {
                TdetExportCollectionItem& ex = p.detExport.New();
                ex.nDraw = texto(ci, "DRAWBACK");
                ex.nRE = texto(ci, "EXPORTA_REGISTRO");
                ex.chNFe = texto(ci, "EXPORTA_CHAVE_NFE");
                ex.qExport = moeda(ci, "EXPORTA_QUANTIDADE");
                s.Exportacao = true;
            }
        }
        // Ends as the number of the last product walked, from which the services go on counting.
        s.UltimoItem = p.nItem;
    }
    // Puts the user back on the row they were on, if it still exists, before the controls are
    // released and the screen is drawn again.
    if (marca && I.BookmarkValid(marca)) I.GotoBookmark(marca);
    I.EnableControls();

    preencherServicos(nfe, NFCe, s);
    return s;
}

// Adds the service rows as further items of the same document and sums base, ISS, PIS and COFINS
// into s. preencherTotais takes the ISSQN totals from these sums, not from the note's row.
void TDMNotasFiscais::preencherServicos(TNFe& nfe, bool NFCe, TSomasItens& s) {
    const bool layout4 = nfe.infNFe.Versao >= 4;
    auto gtin = [this](const std::string& v) { return GTINDocumento(v); };
    // Service items, numbered after the products.
    TDataSet& S = dstServicos;
    TCamposLidos cs(S);
    TCodigosPISCOFINS cstPISCOFINS;
    for (S.First(); !S.Eof(); S.Next()) {
        TDetCollectionItem& det = nfe.Det.New();
        TProd& p = det.Prod;
        p.cProd = texto(S, "COD_ITEM");
        // Item numbers must not repeat in one document: after a last product 7, service 1 becomes
        // item 8.
        p.nItem = inteiro(S, "ITEM") + s.UltimoItem;
        // Services have no bar code; passing an empty one lets GTINDocumento choose between "SEM
        // GTIN" and a blank by the layout.
        p.cEAN = p.cEANTrib = gtin("");
        p.xProd = texto(S, "DESCRICAO");
        p.NCM = digitos(texto(S, "NCM"));
        p.CFOP = std::to_string(inteiro(S, "CFOP"));
        p.uCom = p.uTrib = aparado(S, "UNIDADE");
        p.qCom = p.qTrib = moeda(S, "QUANTIDADE");
        p.vUnCom = p.vUnTrib = moeda(S, "VALOR_UNITARIO").ToDouble();
        p.vProd = moeda(S, "VALOR_TOTAL");
        p.vFrete = moeda(S, "VALOR_FRETE");
        p.vSeg = moeda(S, "VALOR_SEGURO");
        p.vDesc = moeda(S, "VALOR_DESCONTO");
        p.vOutro = moeda(S, "VALOR_DESPESAS");
        p.IndTot = codigo(StrParaIndicadorTotal, std::to_string(inteiro(S, "SOMAR_TOTAL")), "indTot");
        TISSQN& iss = det.Imposto.ISSQN;
        // The position is the stored kind of taxation, 1 to 4. Position 0 only fills the place,
        // and a value outside the range leaves cSitTrib at its default.
        static constexpr const char* situacoes[] = {"", "N", "R", "S", "I"};
        const int tipoTrib = inteiro(S, "ISSQN_TIPOTRIB");
        if (tipoTrib > 0 && tipoTrib < 5) iss.cSitTrib = codigo(StrParaISSQNcSitTrib, situacoes[tipoTrib], "cSitTrib");
        iss.vBC = moeda(S, "BASE_CALCULO");
        iss.vAliq = moeda(S, "ISS");
        iss.vISSQN = moeda(S, "VALOR_ISS");
        // The city where the service took place is required. Without a code for it the build
        // stops, as the ISS is owed to that city.
        iss.cMunFG =
            inteiroExigido(IBGEPaisPorNome(texto(S, "CIDADE_OCORRENCIA"), texto(S, "UF_OCORRENCIA"), FBancoDados));
        // Four digits with leading zeros: a service type of 105 gives "0105", which the next line
        // writes as "01.05" for versions above 2. The form without the point is kept for the IBPT
        // search below.
        const std::string lista = rtl::Format("%4.4d", {inteiro(S, "TIPO_SERVICO")});
        iss.cListServ = layout4 || nfe.infNFe.Versao > 2 ? lista.substr(0, 2) + "." + lista.substr(2) : lista;
        if (NFCe) iss.indIncentivo = codigo(StrParaIndicadorIncentivo, "2", "indIncentivo");
        s.BaseServicos += iss.vBC;
        s.ISS += iss.vISSQN;
        s.PISServicos += moeda(S, "VALOR_PIS");
        s.COFINSServicos += moeda(S, "VALOR_COFINS");
        preencherPISCOFINS(det.Imposto, cs, "PIS_BASECALC", "COFINS_BASECALC", cstPISCOFINS);
        det.Imposto.vTotTrib = moeda(S, "VALOR_TRIBUTOS");
        s.TotalTributos += det.Imposto.vTotTrib;
        if (det.Imposto.vTotTrib > Currency()) {
            // The NBS code is preferred for the rates; without it the search falls back on the
            // service list code. A service counts as national.
            const std::string nbs = aparado(S, "NBS");
            somarIBPT(s, true,
                      nbs.empty() ? DMIbpt().Procurar(lista, {}, tabServicos) : DMIbpt().Procurar(nbs, {}, tabNBS),
                      moeda(S, "VALOR_TOTAL") - moeda(S, "VALOR_DESCONTO"), true);
        }
        p.xPed = texto(S, "PEDCOMPRA_NUMERO");
        if (inteiro(S, "PEDCOMPRA_ITEM") > 0) p.nItemPed = std::to_string(inteiro(S, "PEDCOMPRA_ITEM"));
        det.infAdProd = texto(S, "INFORMACOES_ADICIONAIS");
        // Tells the text of the taxes that the note mixes goods and services, which changes the
        // trade branch it is worded for.
        s.TemServicos = true;
    }
}

// Adds one item's share to the approximate taxes by level of government. With no rates found
// nothing is added, not even the base, so base and taxes speak of the same items.
void TDMNotasFiscais::somarIBPT(TSomasItens& s, bool Servico, const TIBPTaxRegistro* r, Currency Base, bool Nacional) {
    if (!r) return;
    // Base times rate over 100, worked exactly and brought back to Currency only at the end: 90.00
    // at 13.5 gives 12.15. Each level is rounded on its own item by item, so the sums are those of
    // the single values.
    auto parte = [&](double taxa) { return cur(TValorExato(Base) * TValorExato::Decimal(taxa) / TValorExato(100)); };
    (Servico ? s.BaseServicosIBPT : s.BaseProdutosIBPT) += Base;
    s.FederalIBPT += parte(Servico || Nacional ? r->FederalNacional : r->FederalImportado);
    s.EstadualIBPT += parte(r->Estadual);
    s.MunicipalIBPT += parte(r->Municipal);
}

// Fills both contributions from one row, for products as for services. The two situations are read
// apart and may differ; a blank one leaves the code at its default while the amounts are still
// copied.
void TDMNotasFiscais::preencherPISCOFINS(TImposto& imp, db::TCamposPorNome& d, const char* basePIS, const char* baseCOFINS,
                                         TCodigosPISCOFINS& Codigos) {
    const std::string cstPIS = aparado(d, "PIS_CST");
    if (!cstPIS.empty()) imp.PIS.CST = Codigos.PIS(cstPIS);
    // Situations 03 and 52 are charged by quantity: the same two columns then hold a quantity and
    // a rate in money per unit, and go to other fields than a percentage calculation does.
    if (cstPIS == "03" || cstPIS == "52") {
        imp.PIS.qBCProd = moeda(d, basePIS);
        imp.PIS.vAliqProd = moeda(d, "PIS");
    } else {
        imp.PIS.vBC = moeda(d, basePIS);
        imp.PIS.pPIS = moeda(d, "PIS");
    }
    imp.PIS.vPIS = moeda(d, "VALOR_PIS");
    const std::string cstCOFINS = aparado(d, "COFINS_CST");
    if (!cstCOFINS.empty()) imp.COFINS.CST = Codigos.COFINS(cstCOFINS);
    // Decided by the COFINS situation itself and not by the PIS one, so one can go by quantity and
    // the other by percentage.
    if (cstCOFINS == "03" || cstCOFINS == "52") {
        imp.COFINS.qBCProd = moeda(d, baseCOFINS);
        imp.COFINS.vAliqProd = moeda(d, "COFINS");
    } else {
        imp.COFINS.vBC = moeda(d, baseCOFINS);
        imp.COFINS.pCOFINS = moeda(d, "COFINS");
    }
    imp.COFINS.vCOFINS = moeda(d, "VALOR_COFINS");
}

// Adds what depends on the registered product: vehicle, fuel, lot, weapon and medicine. info is
// extended and codigoANP is set for the caller. An item without a product returns at once, and
// both stay as they came in.
void TDMNotasFiscais::preencherProduto(TDetCollectionItem& det, std::string& info, std::string& codigoANP, bool NFCe) {
    TDataSet& I = TabelaDetalhe;
    TDataSet& N = TabelaPrincipal;
    TProd& p = det.Prod;
    TDataSet* produto = ProdutoDoItem();
    if (!produto) return;
    TDataSet& P = *produto;
    TDataSet* seriacao = SeriacaoDoItem();
    // A reference must refer to something, so without a serial row it takes qrySeriacao. The flag
    // serie guards the reading, and the code that uses R directly comes after the return for items
    // without one.
    TDataSet& R = seriacao ? *seriacao : qrySeriacao;
    const bool serie = seriacao != nullptr;
    // Gives an empty text without a serial row or without the column. si also answers 0 without a
    // row, but expects its column to exist.
    auto sr = [&](const char* c) { return serie && R.FindField(c) ? texto(R, c) : std::string(); };
    auto si = [&](const char* c) { return serie ? inteiro(R, c) : 0; };
    const bool veiculo = inteiro(P, "VEICULO") != 0;
    const bool arma = inteiro(P, "ARMAMENTO") != 0;
    if (!NFCe && veiculo) {
        // Adds a labelled part only when it has a value, so missing data leaves neither an empty
        // label nor a doubled separator.
        auto mais = [&](const std::string& rotulo, const std::string& v) {
            if (!v.empty()) acrescentar(info, ";", rotulo + v);
        };
        mais("COMBUSTIVEL: ", texto(P, "TIPO_COMBUSTIVEL"));
        mais("COD. RENAVAM: ", sr("RENAVAM"));
        if (inteiro(P, "NUM_PASSAGEIROS") > 0)
            mais("CAPAC. PASSAGEIROS: ", rtl::FormatFloat("##00", inteiro(P, "NUM_PASSAGEIROS")));
        // The real and the usual displacement are shown as a pair, so both must be there; the same
        // goes for the two years below.
        if (!texto(P, "CM3").empty() && !texto(P, "CM3_USUAL").empty())
            mais("CILINDRADA REAL/USUAL: ", texto(P, "CM3") + "-" + texto(P, "CM3_USUAL"));
        if (si("ANO_FABRICACAO") > 0 && si("ANO_MODELO") > 0)
            mais("ANO FABR/MODELO: ", std::to_string(si("ANO_FABRICACAO")) + "/" + std::to_string(si("ANO_MODELO")));
        mais("CHASSI: ", sr("CHASSI"));
        mais("MOTOR: ", sr("MOTOR"));
        mais("COR: ", texto(P, "COR"));
        // The structured vehicle group needs a vehicle type; without one only the text above goes.
        if (!P.FieldByName("TIPO_VEICULO")->IsNull()) {
            const std::string tipoVeic = rtl::Format("%2.2d", {inteiro(P, "TIPO_VEICULO")});
            // The type is searched as two digits, so 6 is looked for as "06". A type listed in
            // ExcecoesTipoVeiculo goes without the group, though its text is still written.
            if (FConfig.ExcecoesTipoVeiculo.find(tipoVeic) == std::string::npos) {
                TveicProd& v = p.veicProd;
                v.tpOP = codigo(StrParaTipoOperacao,
                                std::to_string(LerConfiguracaoInt("nfe.veiculos.tipoOperacao", 0, true, FBancoDados)),
                                "tpOp");
                v.chassi = sr("CHASSI");
                v.cCor = texto(P, "CODIGO_COR");
                v.xCor = texto(P, "COR");
                v.cCorDENATRAN = texto(P, "CODIGO_COR_DENATRAN");
                v.pot = texto(P, "POTENCIA");
                v.Cilin = texto(P, "CM3");
                // The product's weight passes through PesoEmToneladas before it is written with
                // four decimals, for the net and the gross weight alike.
                v.pesoL = rtl::FormatFloat(",0.0000", PesoEmToneladas(real(P, "PESOLIQ")));
                v.pesoB = rtl::FormatFloat(",0.0000", PesoEmToneladas(real(P, "PESOBRUTO")));
                // The serial number is the one on the item itself, while chassis, engine, years
                // and paint come from the serial row.
                v.nSerie = texto(I, "NUMERO_SERIE");
                v.tpComb = texto(P, "TIPO_COMBUSTIVEL");
                v.nMotor = sr("MOTOR");
                v.CMT = texto(P, "CMT");
                v.dist = texto(P, "DIST_EIXOS");
                v.anoFab = si("ANO_FABRICACAO");
                v.anoMod = si("ANO_MODELO");
                v.tpPint = sr("TIPO_PINTURA");
                v.tpVeic = inteiro(P, "TIPO_VEICULO");
                v.espVeic = inteiro(P, "ESPECIE");
                v.VIN = texto(P, "CONDICAO_VIN");
                if (!P.FieldByName("CONDICAO")->IsNull())
                    v.condVeic = codigo(StrParaCondicaoVeiculo, std::to_string(inteiro(P, "CONDICAO")), "condVeic");
                v.cMod = texto(P, "CODIGO_MARCA_MODELO");
                v.lota = inteiro(P, "NUM_PASSAGEIROS");
                v.tpRest = si("RESTRICAO");
            }
        }
    }
    // Set for the caller too, which uses it to recognise the fuels of situation 60. It must be set
    // before the return for items without a serial row, since fuels may have none.
    codigoANP = aparado(P, "CODIGO_ANP");
    if (!codigoANP.empty()) {
        TComb& c = p.comb;
        // A strict conversion: an ANP code that is not a number stops the build.
        c.cProdANP = rtl::StrToInt(codigoANP);
        c.descANP = texto(P, "DESCRICAO_ANP");
        c.pMixGN = moeda(P, "MIX_GN");
        c.pGLP = moeda(P, "PGLP");
        c.pGNn = moeda(P, "PGNN");
        c.pGNi = moeda(P, "PGNI");
        c.vPart = moeda(P, "VALOR_PARTIDA");
        c.CODIF = texto(P, "CODIF");
        c.pBio = moeda(P, "PBIO");
        const std::string ufDest = aparado(N, "UF_DESTINATARIO");
        // The state of consumption is the recipient's only on an NF-e that is not a sale in person
        // (presence 1), names a state and is not marked as inside the state. In the other cases
        // the fuel counts as consumed in the company's state.
        c.UFcons = !NFCe && inteiro(N, "NFE_PRESENCA") != 1 && !ufDest.empty() && inteiro(N, "DESTINO_OPERACAO") != 1
                       ? ufDest
                       : FConfig.UF;
    }
    // Lot, weapon and medicine data rest on the serial row, so an item without one ends here.
    if (!serie) return;
    // The lot group needs its number and both dates, as a partial one would not be complete.
    // Vehicles and weapons are left out even when their row has a lot.
    if (FConfig.GerarRastro && !veiculo && !arma && !sr("NUMERO_LOTE").empty() && !R.FieldByName("DATA_FABRICACAO")->IsNull() &&
        !R.FieldByName("DATA_VALIDADE")->IsNull()) {
        TRastroCollectionItem& r = p.rastro.New();
        r.nLote = sr("NUMERO_LOTE");
        r.qLote = moeda(R, "QTD_LOTE");
        r.dFab = R.FieldByName("DATA_FABRICACAO")->AsDateTime();
        r.dVal = R.FieldByName("DATA_VALIDADE")->AsDateTime();
        r.cAgreg = sr("COD_AGREGACAO");
    }
    // The numbers of the weapon and its barrel are of the single piece, from the serial row; kind
    // and description are of the product.
    if (arma) {
        TArmaCollectionItem& a = p.arma.New();
        a.tpArma = codigo(StrParaTipoArma, std::to_string(inteiro(P, "TIPO_ARMAMENTO")), "tpArma");
        a.nSerie = sr("NUMERO_SERIE");
        a.nCano = sr("NUMERO_SERIE_CANO");
        a.descr = texto(P, "DESCRICAO_ARMAMENTO");
    }
    // Not exclusive with the lot group above: a medicine may carry both. The lot comes from the
    // serial row, the maximum price from the product.
    if (inteiro(P, "MEDICAMENTO") != 0) {
        TMedCollectionItem& m = p.med.New();
        m.nLote = sr("NUMERO_LOTE");
        m.qLote = moeda(R, "QTD_LOTE");
        m.dFab = R.FieldByName("DATA_FABRICACAO")->AsDateTime();
        m.dVal = R.FieldByName("DATA_VALIDADE")->AsDateTime();
        m.vPMC = moeda(P, "VALOR_PMC");
    }
}

// ---- Totals, transport, billing, payments, references and texts ------------------------

void TDMNotasFiscais::preencherTotais(TNFe& nfe, bool NFCe, const std::string& sep, const TSomasItens& somas,
                                      TParametros& par) {
    TDataSet& N = TabelaPrincipal;
    const bool layout4 = nfe.infNFe.Versao >= 4;
    // The amounts are the note's stored totals, not sums made again from the items. PIS, COFINS
    // and the approximate taxes are the exceptions: the first two are summed from the item rows
    // and the last was added up while the items were filled.
    TICMSTot& t = nfe.Total.ICMSTot;
    t.vBC = moeda(N, "BASECALC_ICMS");
    t.vICMS = moeda(N, "VALOR_ICMS");
    t.vICMSDeson = moeda(N, "VALOR_ICMS_DESON");
    t.vFCPUFDest = moeda(N, "VALOR_FCP_UF_DEST");
    t.vICMSUFDest = moeda(N, "VALOR_ICMS_UF_DEST");
    t.vICMSUFRemet = moeda(N, "VALOR_ICMS_UF_REM");
    t.vFCP = moeda(N, "VALOR_FCP");
    t.vBCST = moeda(N, "BASECALC_ICMS_SUBST");
    t.vST = moeda(N, "VALOR_ICMS_SUBST");
    t.vFCPST = moeda(N, "VALOR_FCP_ST");
    t.vProd = moeda(N, "VALOR_TOTAL_PRODUTOS");
    t.vFrete = moeda(N, "VALOR_FRETE");
    t.vSeg = moeda(N, "VALOR_SEGURO");
    t.vDesc = moeda(N, "VALOR_DESCONTO");
    t.vII = moeda(N, "VALOR_TOTAL_II");
    t.vIPI = moeda(N, "VALOR_TOTAL_IPI");
    t.vIPIDevol = moeda(N, "VALOR_TOTAL_IPI_DEVOLUCAO");
    // Products only. The part of the services is in the ISSQN totals below, so the two do not
    // count the same amount twice.
    t.vPIS = SomarPISItens();
    t.vCOFINS = SomarCOFINSItens();
    t.vOutro = moeda(N, "DESPESAS_ACESSORIAS");
    t.vNF = moeda(N, "VALOR_TOTAL_NOTA");
    t.vTotTrib = somas.TotalTributos;
    t.qBCMono = moeda(N, "BASECALC_QTD_ICMS_MONO");
    t.vICMSMono = moeda(N, "VALOR_ICMS_MONO");
    t.qBCMonoReten = moeda(N, "BASECALC_QTD_ICMS_MONO_RETEN");
    t.vICMSMonoReten = moeda(N, "VALOR_ICMS_MONO_RETEN");
    t.qBCMonoRet = moeda(N, "BASECALC_QTD_ICMS_MONO_RET");
    t.vICMSMonoRet = moeda(N, "VALOR_ICMS_MONO_RET");
    TISSQNtot& is = nfe.Total.ISSQNtot;
    is.vServ = moeda(N, "VALOR_TOTAL_SERVICOS");
    // Base, ISS, PIS and COFINS of the services are the sums made item by item in
    // preencherServicos; only the services' value comes from the note's row.
    is.vBC = somas.BaseServicos;
    is.vISS = somas.ISS;
    is.vPIS = somas.PISServicos;
    is.vCOFINS = somas.COFINSServicos;
    // The period of the services is the exit date; 0 stands for none when the note has no exit.
    is.dCompet = N.FieldByName("DATASAIDA")->IsNull() ? 0 : N.FieldByName("DATASAIDA")->AsDateTime();
    AbrirRetencao();
    // An NFC-e carries no federal withholding. When this group is skipped its amounts keep their
    // defaults, and the text on withholdings later reads them from here.
    if (!NFCe && !dstRetencao.IsEmpty()) {
        TretTrib& r = nfe.Total.retTrib;
        r.vRetPIS = moeda(dstRetencao, "VALOR_PIS");
        r.vRetCOFINS = moeda(dstRetencao, "VALOR_COFINS");
        r.vRetCSLL = moeda(dstRetencao, "VALOR_CSLL");
        r.vBCIRRF = moeda(dstRetencao, "BASECALC_IRRF");
        r.vIRRF = moeda(dstRetencao, "VALOR_IRRF");
        r.vBCRetPrev = moeda(dstRetencao, "BASECALC_INSS");
        r.vRetPrev = moeda(dstRetencao, "VALOR_INSS");
    }

    // Transport.
    TTransp& tr = nfe.Transp;
    // An NFC-e goes without transport, but for a home delivery: the counter's
    // carrier then goes with it (the authority refuses a delivery without
    // one, and any vehicle or volume of an NFC-e).
    const bool entregaNFCe = NFCe && aparado(N, "NFE_PRESENCA") == "4";
    // This branch also passes over the billing group, which sits inside the other one: a counter
    // sale carries neither invoice nor instalments.
    if (NFCe && !entregaNFCe) {
        tr.modFrete = codigo(StrParaModalidadeFrete, "9", "modFrete");
    } else {
        const int frete = inteiro(N, "FRETE_POR_CONTA");
        // The note's freight codes are not the layout's. On an NF-e 1 becomes "0", 0 becomes "2",
        // while 3, 4 and 9 stay and the rest give "1". A home delivery has its own table: 0 gives
        // "2", 2 gives "1", 9 stays and the rest give "0".
        const char* mod = entregaNFCe ? (frete == 0 ? "2" : frete == 2 ? "1" : frete == 9 ? "9" : "0")
                          : frete == 1 ? "0"
                          : frete == 0 ? "2"
                          : frete == 3 ? "3"
                          : frete == 4 ? "4"
                          : frete == 9 ? "9"
                                       : "1";
        tr.modFrete = codigo(StrParaModalidadeFrete, mod, "modFrete");
        AbrirTransportador();
        // The note's own carrier: rows sent by event (TIPO_ENVIO 2) are
        // transporters interested in the note, not its carrier.
        TDataSet& c = dstTransportador;
        // The walk stops at the first row that has no TIPO_ENVIO or has 1. Reaching the end means
        // that the note has no carrier of its own, and the freight kind then goes alone.
        c.First();
        while (!c.Eof() && !c.FieldByName("TIPO_ENVIO")->IsNull() && inteiro(c, "TIPO_ENVIO") != 1) c.Next();
        if (!c.Eof()) {
            tr.Transporta.xNome = texto(c, "NOME");
            tr.Transporta.CNPJCPF = documentoNFe(texto(c, "CPF_CNPJ"));
            tr.Transporta.xEnder = texto(c, "ENDERECO");
            tr.Transporta.xMun = texto(c, "CIDADE");
            tr.Transporta.UF = texto(c, "UF");
            tr.Transporta.IE = texto(c, "IE");
        }
        if (!c.Eof() && !NFCe) {
            tr.veicTransp.placa = texto(c, "PLACA_VEICULO");
            tr.veicTransp.UF = texto(c, "UF_PLACAVEICULO");
            tr.veicTransp.RNTC = texto(c, "RNTRC_VEICULO");
            // The second and third plates are trailers, kept in columns of the same name with a
            // number after it. One without a plate is skipped, so a third may go without a second.
            for (const char* n : {"2", "3"}) {
                if (aparado(c, ("PLACA_VEICULO" + std::string(n)).c_str()).empty()) continue;
                TVeiculo& r = tr.Reboque.New();
                r.placa = texto(c, ("PLACA_VEICULO" + std::string(n)).c_str());
                r.UF = texto(c, ("UF_PLACAVEICULO" + std::string(n)).c_str());
                r.RNTC = texto(c, ("RNTRC_VEICULO" + std::string(n)).c_str());
            }
        }
        // Volumes are written only with a quantity above zero; without one the weights are not
        // sent either.
        if (!NFCe && moeda(N, "QUANT_VOLUMES_TRANSP") > Currency()) {
            TVolCollectionItem& v = tr.Vol.New();
            // The document takes a whole number, so a fraction is cut and not rounded: 2.5 goes as
            // 2.
            v.qVol = static_cast<int64_t>(moeda(N, "QUANT_VOLUMES_TRANSP").ToDouble());
            v.esp = texto(N, "ESPECIE_VOLUMES_TRANSP");
            v.marca = texto(N, "MARCA_VOLUMES");
            v.nVol = texto(N, "NUMERO_VOLUMES");
            v.pesoL = moeda(N, "PESO_LIQUIDO");
            v.pesoB = moeda(N, "PESO_BRUTO");
        }
        // Billing.
        TFat& f = nfe.Cobr.Fat;
        f.nFat = texto(N, "FATURA_NUMERO");
        f.vOrig = moeda(N, "FATURA_SUBTOTAL");
        f.vDesc = moeda(N, "FATURA_DESCONTO");
        f.vLiq = moeda(N, "FATURA_LIQUIDO");
        // Layout 4 lists the instalments of the note whatever its payment type; earlier ones only
        // when the type is 1.
        if (layout4 || inteiro(N, "TIPO_PAGAMENTO") == 1) {
            // One walk, the window's total of the instalments quiet until it ends.
            PercorrerLinhas(dstParcelas, [&] {
                TDupCollectionItem& d = nfe.Cobr.Dup.New();
                // Layout 4 wants instalments numbered with three digits, so 1 becomes "001";
                // before it the duplicate's own number was used.
                d.nDup = layout4 ? rtl::Format("%3.3d", {inteiro(dstParcelas, "NUM_PARCELA")}) : texto(dstParcelas, "NUMERO");
                d.dVenc = dstParcelas.FieldByName("DATA_VENCTO")->AsDateTime();
                d.vDup = moeda(dstParcelas, "VALOR");
            });
        }
    }

    // Payments: a return, complement or adjustment carries none ("90 - Sem
    // pagamento", as the layout asks); a single row follows the note's total.
    Currency troco;
    const bool semPagamento = FinalidadeSemPagamento();
    // Runs before the walk, so that the rows read below already follow the note's total.
    if (!semPagamento) AcompanharPagamentos();
    for (dstPagamentos.First(); !semPagamento && !dstPagamentos.Eof(); dstPagamentos.Next()) {
        TDataSet& pg = dstPagamentos;
        // The change is given per payment row on the note but once in the document, so it is added
        // up here and written after the loop.
        troco += moeda(pg, "VALOR_TROCO");
        TpagCollectionItem& d = nfe.pag.New();
        // A payment without its kind goes without the indicator (not as cash).
        d.indPag = codigo(StrParaIndicadorPagamento, aparado(pg, "TIPO_PAGAMENTO"), "indPag");
        const std::string forma = aparado(pg, "FORMA_PAGAMENTO");
        d.tPag = codigo(StrParaFormaPagamento, forma, "tPag");
        d.vPag = moeda(pg, "VALOR");
        // Code 99 means "other", which says nothing by itself, so the description goes with it.
        if (forma == "99") d.xPag = texto(pg, "DESCRICAO");
        // Forms 03, 04 and 17, credit card, debit card and dynamic PIX, carry the operator's data;
        // the rest go without this group.
        if (forma == "03" || forma == "04" || forma == "17") {
            d.CNPJ = documentoNFe(texto(pg, "CNPJ_OPERADORA_CARTAO"));
            d.cAut = texto(pg, "CODIGO_AUTORIZACAO_CARTAO");
            if (!aparado(pg, "BANDEIRA_CARTAO").empty())
                d.tBand = codigo(StrParaBandeiraCartao, aparado(pg, "BANDEIRA_CARTAO"), "tBand");
            // "1", integrated with the terminal, needs both the operator's CNPJ and an
            // authorisation code; with one of them missing the payment is declared as not
            // integrated.
            d.tpIntegra = codigo(StrParaTipoIntegracao, !d.CNPJ.empty() && !d.cAut.empty() ? "1" : "2", "tpIntegra");
            std::string receb;
            if (FTemCNPJRecebedor)
                for (char ch : texto(pg, "CNPJ_RECEBEDOR"))
                    if (std::isalnum(static_cast<unsigned char>(ch))) receb += ch;
            // Letters are kept as well as digits, for an alphanumeric CNPJ. When the row names no
            // receiver, or the module has no such column to read, the company itself counts as the
            // receiver.
            d.CNPJReceb = receb.empty() ? documentoNFe(par.GetCNPJCPF()) : receb;
            d.idTermPag = NomeComputador();
        }
    }
    nfe.pag.vTroco = troco;
    // An NF-e of layout 4 must have a payment group, so one without payments gets the single form
    // "90".
    if (!NFCe && layout4 && (semPagamento || dstPagamentos.IsEmpty())) {
        nfe.pag.New().tPag = codigo(StrParaFormaPagamento, "90", "tPag");
    }

    if (!NFCe) preencherReferencias(nfe);

    // Exportacao was set by an export item. The place is written to both pairs of fields, as the
    // name of the group's fields differs between layouts.
    if (!NFCe && somas.Exportacao) {
        nfe.exporta.UFembarq = nfe.exporta.UFSaidaPais = texto(N, "UF_EMBARQUE");
        nfe.exporta.xLocEmbarq = nfe.exporta.xLocExporta = texto(N, "LOCAL_EMBARQUE");
    }

    // Agro data.
    AbrirGuiaTransitoAgro();
    // A guide without a number counts as not given, even when its row exists.
    if (!dstGuiaTransitoAgro.IsEmpty() && !aparado(dstGuiaTransitoAgro, "NUMERO").empty()) {
        TguiaTransito& g = nfe.agropecuario.guiaTransito;
        g.UFGuia = texto(dstGuiaTransitoAgro, "UF_EMISSAO");
        g.tpGuia = CodigoParaTipoGuia(std::to_string(inteiro(dstGuiaTransitoAgro, "TIPO")));
        g.serieGuia = texto(dstGuiaTransitoAgro, "SERIE");
        g.nGuia = texto(dstGuiaTransitoAgro, "NUMERO");
    }
    AbrirDefensivoAgro();
    for (dstDefensivoAgro.First(); !dstDefensivoAgro.Eof(); dstDefensivoAgro.Next()) {
        TdefensivoCollectionItem& d = nfe.agropecuario.defensivo.New();
        d.nReceituario = texto(dstDefensivoAgro, "NUMERO_RECEITUARIO");
        d.CPFRespTec = digitos(texto(dstDefensivoAgro, "CPF_EMITENTE"));
    }

    // Comes after the totals and withholdings, because the texts quote the amounts already placed
    // in the document.
    preencherInformacoesAdicionais(nfe, NFCe, sep, somas, par);
    preencherAutorizados(nfe);

    // Off unless the setting turns it on; the company's data is then read as a whole and copied
    // field by field.
    if (LerConfiguracaoBool("nfe.gerar_informacoes_responsavel_tecnico", false, true, FBancoDados)) {
        const TResponsavelTecnicoDFe r = ResponsavelTecnicoDFe(FBancoDados);
        nfe.infRespTec.CNPJ = r.CNPJ;
        nfe.infRespTec.xContato = r.Contato;
        nfe.infRespTec.email = r.Email;
        nfe.infRespTec.fone = r.Fone;
    }
}

// Writes three kinds of earlier documents into one list: electronic ones by access key, receipts
// of fiscal printers, and paper notes described by their issuer, date, model, series and number.
void TDMNotasFiscais::preencherReferencias(TNFe& nfe) {
    for (dstNFNFe.First(); !dstNFNFe.Eof(); dstNFNFe.Next()) nfe.Ide.NFref.New().refNFe = texto(dstNFNFe, "CHAVE_NFE");
    for (dstNFCF.First(); !dstNFCF.Eof(); dstNFCF.Next()) {
        TRefECF& r = nfe.Ide.NFref.New().RefECF;
        r.modelo = codigo(StrParaModeloECF, aparado(dstNFCF, "CODIGO_MODELO"), "mod");
        r.nECF = std::to_string(inteiro(dstNFCF, "CAIXA_ECF"));
        r.nCOO = std::to_string(inteiro(dstNFCF, "NUMERO"));
    }
    for (dstNFDF.First(); !dstNFDF.Eof(); dstNFDF.Next()) {
        TDataSet& d = dstNFDF;
        std::string ibge, documento;
        // A paper note has no key, so its issuer is looked up from the person. The query has a
        // transaction of its own and does not depend on the state of the note's.
        NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
            // The left joins let a person without an address or a city still give the CPF or CNPJ;
            // the city code is then empty and the state below becomes 0.
            q.SQL().SetText("select CI.IBGE, PE.CPF_CNPJ from PESSOAS PE left join ENDERECOS EN on (EN.ID = "
                            "PE.ENDERECO) left join CIDADES CI on (CI.CODIGO = EN.CIDADE) where PE.CODIGO = :CODIGO");
            q.ParamByName("CODIGO")->SetAsInteger(inteiro(d, "PESSOA"));
            q.ExecQuery();
            if (!q.Eof()) {
                ibge = q.Fields(0)->AsString();
                documento = q.Fields(1)->AsString();
            }
            return 0;
        });
        TRefNF& r = nfe.Ide.NFref.New().RefNF;
        r.cUF = inteiroDe(ibge) / 100000;
        // Year and month in two digits each: an issue in March 2024 gives "2403".
        r.AAMM = rtl::FormatDateTime("yymm", d.FieldByName("DATA_EMISSAO")->AsDateTime());
        r.CNPJ = documentoNFe(documento);
        const std::string mod = aparado(d, "CODIGO_MODELO");
        // Digits only: a model such as "1B" is refused with its value in the message, where
        // std::stoi would silently read it as 1.
        if (mod.empty() || digitos(mod) != mod)
            throw rtl::Exception(rtl::Format("Modelo %s inválido. Informe código numérico", {mod}));
        r.modelo = std::stoi(mod);
        // The same rule for the series: an empty one or a letter is refused instead of being sent
        // as another series.
        const std::string serie = aparado(d, "SERIE");
        if (serie.empty() || digitos(serie) != serie)
            throw rtl::Exception(rtl::Format("Série %s inválida. Informe valor numérico", {serie}));
        r.serie = std::stoi(serie);
        r.nNF = inteiro(d, "NUMERO");
    }
}

// Composes the two free texts, one for the tax authority and one for the reader of the note.
// Pieces are added in the order of the code, so moving a block changes the printed text. The
// amounts come from the totals already filled in nfe.
void TDMNotasFiscais::preencherInformacoesAdicionais(TNFe& nfe, bool NFCe, const std::string& sep,
                                                     const TSomasItens& somas, TParametros& par) {
    TDataSet& N = TabelaPrincipal;
    TInfAdic& ia = nfe.InfAdic;
    const TICMSTot& t = nfe.Total.ICMSTot;
    auto chave = [&](const char* k, bool padrao) { return LerConfiguracaoBool(k, padrao, true, FBancoDados); };
    // Line breaks typed by the user become the separator chosen in construir, so typed and
    // generated parts are divided in the same way.
    auto comQuebras = [&](const char* c) { return rtl::StringReplace(aparado(N, c), "\r\n", sep, rtl::rfReplaceAll); };
    // The part common to both models. Each amount appears only when above zero, and the exempted
    // ICMS can also be turned off by a setting.
    auto fisco = [&] {
        if (t.vICMSDeson > Currency() && chave("nfe.mostrar_icms_desonerado", true))
            acrescentar(ia.infAdFisco, sep, "Valor do ICMS desonerado: R$ " + valorTexto(t.vICMSDeson));
        if (t.vFCP > Currency()) acrescentar(ia.infAdFisco, sep, "Valor do FCP R$ " + valorTexto(t.vFCP));
        if (t.vFCPST > Currency()) acrescentar(ia.infAdFisco, sep, "Valor do FCP-ST R$ " + valorTexto(t.vFCPST));
        if (t.vIPIDevol > Currency())
            acrescentar(ia.infAdFisco, sep, "Valor do IPI devolução R$ " + valorTexto(t.vIPIDevol));
    };
    // Adds the approximate taxes, unless the total is zero or the setting hides them. The argument
    // tells the consumer's document apart, which has its own options for detail and for zero
    // amounts.
    auto tributos = [&](bool consumidor) {
        if (!(t.vTotTrib > Currency()) || !chave("nfe.mostrar_total_tributos", true)) return;
        const int origem = static_cast<int>(par.GetOrigemTributos());
        if (origem == 1) {
            std::string formato;
            // The stored message is used as a format for one number, the total, so a changed text
            // must keep a single placeholder such as %2.2f.
            LerConfiguracao("nfe.mensagem_total_tributos", "Valor aproximado total de tributos: R$ %2.2f", true,
                            formato, FBancoDados);
            acrescentar(ia.infCpl, sep, rtl::Format(formato, {t.vTotTrib.ToDouble()}));
        } else if (origem == otFonteIBPT) {
            const char ramo = par.GetRamoComercial();
            // Industry is the starting choice and stays for a branch letter not listed below.
            // Commerce and industry turn into the combined branch when the note has services as
            // well.
            TIBPTaxRamoComercial r = rcIndustria;
            if (ramo == 'A' || ramo == 'V') r = somas.TemServicos ? rcConjugado : rcComercio;
            else if (ramo == 'I') r = somas.TemServicos ? rcConjugado : rcIndustria;
            else if (ramo == 'O') r = rcConjugado;
            else if (ramo == 'S') r = rcServicos;
            // The detailed wording can be chosen only for the consumer's document; an NF-e gets 0,
            // the simplified one.
            const int tipo = consumidor ? LerConfiguracaoInt("nfe.tipo_mensagem_ibpt.65", 0, true, FBancoDados) : 0;
            const bool zerados = consumidor && chave("nfe.mostrar_zerados_mensagem_ibpt", false);
            const auto linhas = DMIbpt().TextoInformativo(somas.BaseProdutosIBPT, somas.BaseServicosIBPT,
                                                          somas.FederalIBPT, somas.EstadualIBPT, somas.MunicipalIBPT,
                                                          tipo == 1 ? ttiDetalhado : ttiSimplificado, r, zerados);
            std::string texto;
            // On an NF-e the lines are joined by spaces into one sentence; on an NFC-e each stays
            // apart by the separator.
            for (int i = 0; i < linhas->Count(); ++i) acrescentar(texto, consumidor ? sep : " ", (*linhas)[i]);
            if (!texto.empty()) acrescentar(ia.infCpl, sep, texto);
        }
    };
    // The NFC-e ends here with the typed text first, then the taxes: observations, withholdings
    // and credit texts are of the NF-e alone.
    if (NFCe) {
        ia.infCpl = comQuebras("DADOS_ADICIONAIS");
        fisco();
        tributos(true);
        return;
    }
    for (dstInfoComplementar.First(); !dstInfoComplementar.Eof(); dstInfoComplementar.Next())
        acrescentar(ia.infAdFisco, sep, aparado(dstInfoComplementar, "TX_TEXTO"));
    // The sentence quotes the note's total credit and the highest rate met among the items, so
    // with items of different rates the two need not divide evenly.
    const Currency creditoSN = moeda(N, "VALOR_TOTAL_CREDITO_SN");
    if (creditoSN > Currency() && chave("nfe.mostrar_valor_credito_icms_sn", true))
        acrescentar(ia.infAdFisco, sep,
                    "Permite aproveitamento do crédito de ICMS no valor de R$ " + valorTexto(creditoSN) +
                        ", correspondente à alíquota de " + rtl::FormatFloat("##0.####", somas.MaiorCreditoSN.ToDouble()) +
                        "%, nos termos do art. 23 da LC 123/2006.");
    fisco();
    // Reads the group filled by preencherTotais. With no withholding on the note its amounts are
    // zero and the whole sentence is left out, heading included.
    const TretTrib& r = nfe.Total.retTrib;
    if (r.vRetPIS > Currency() || r.vRetCOFINS > Currency() || r.vRetCSLL > Currency() || r.vBCIRRF > Currency() ||
        r.vIRRF > Currency() || r.vBCRetPrev > Currency() || r.vRetPrev > Currency()) {
        std::string ret = "Retenções federais:";
        if (r.vRetPIS > Currency()) ret += " PIS: " + valorTexto(r.vRetPIS);
        if (r.vRetCOFINS > Currency()) ret += " COFINS: " + valorTexto(r.vRetCOFINS);
        if (r.vRetCSLL > Currency()) ret += " CSLL: " + valorTexto(r.vRetCSLL);
        // Base and tax are shown together as soon as one of them is above zero, so a base without
        // tax still appears, with 0,00 beside it. The social security pair below works alike.
        if (r.vBCIRRF > Currency() || r.vIRRF > Currency())
            ret += " IRRF BC: " + valorTexto(r.vBCIRRF) + " IRRF: " + valorTexto(r.vIRRF);
        if (r.vBCRetPrev > Currency() || r.vRetPrev > Currency())
            ret += " Prev. BC: " + valorTexto(r.vBCRetPrev) + " Prev.: " + valorTexto(r.vRetPrev);
        acrescentar(ia.infAdFisco, sep, ret);
    }
    if (chave("nfe.mostrar_icms_uf_dest", true)) {
        std::string lista;
        // Joins the amounts of the two states into one list and leaves out those at zero, so a
        // sale without this division gives an empty list.
        auto item = [&](const char* rotulo, Currency v) {
            if (v > Currency()) acrescentar(lista, ", ", std::string(rotulo) + valorTexto(v));
        };
        item("Valor do ICMS para a UF Destino: R$ ", moeda(N, "VALOR_ICMS_UF_DEST"));
        item("Valor do ICMS para a UF Origem: R$ ", moeda(N, "VALOR_ICMS_UF_REM"));
        item("Valor do FCP para a UF Destino: R$ ", moeda(N, "VALOR_FCP_UF_DEST"));
        if (!ia.infAdFisco.empty()) ia.infAdFisco += sep;
        ia.infAdFisco += rtl::Trim(lista);
    }
    if (!aparado(N, "MENSAGEM_CORPONOTA").empty()) acrescentar(ia.infAdFisco, sep, comQuebras("MENSAGEM_CORPONOTA"));
    // Shown unless the setting turns them off; blank rows are skipped so they leave no doubled
    // separator.
    if (chave("nfe.mostrar_observacoes", true))
        for (dstObservacoes.First(); !dstObservacoes.Eof(); dstObservacoes.Next())
            if (!aparado(dstObservacoes, "TX_TEXTO").empty())
                acrescentar(ia.infCpl, sep, aparado(dstObservacoes, "TX_TEXTO"));
    if (!aparado(N, "DADOS_ADICIONAIS").empty()) acrescentar(ia.infCpl, sep, comQuebras("DADOS_ADICIONAIS"));
    // Called last so that the approximate taxes close the complementary text, after the
    // observations and the typed data.
    tributos(false);
}

// Names the documents allowed to fetch the XML: those registered for the client joined with what
// AutorizadosDFe returns, one entry for each.
void TDMNotasFiscais::preencherAutorizados(TNFe& nfe) {
    std::string lista;
    const int cliente = inteiro(TabelaPrincipal, "CODIGO_DESTINATARIO");
    // A note without a registered client skips the query and starts from an empty list. Each row
    // is added with ";" in front, so the list begins with a separator.
    if (cliente > 0)
        db::ConsultarCacheada(
            *FBancoDados, "select CPF_CNPJ from AUTORIZADOS where CLIENTE = :CODIGO and TIPO_AUTORIZACAO = 1",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(cliente); },
            [&](db::TIBSQL& q) { lista += ";" + q.Fields(0)->AsString(); });
    for (const std::string& d : AutorizadosDFe(FBancoDados, lista)) nfe.autXML.New().CNPJCPF = d;
}

}  // namespace quarv
