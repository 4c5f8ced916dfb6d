/*
 * Keeps a set of boletos with their issuer, bank and printer, writes them out as CNAB 240 or 400
 * remittances and reads bank returns back into titles. A TREZoBoleto owns the titles and the web
 * returns; its Banco holds a layout object made by a registered factory, and that layout builds
 * the records and parses the return lines. The bank has to be chosen before agency, account,
 * wallet and bank number are set, because those setters size their text by the current bank and do
 * not run again when it changes. Printing goes through TREZoBoletoFCClass, tied to the boleto by
 * two raw pointers that both sides keep in step.
 */
#include "payments/boleto/REZoBoleto.h"

#include <algorithm>
#include <array>
#include <utility>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/os/Folders.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/PoolBlocos.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// The table lives inside the function so that it exists as soon as a layout registers itself, even
// during static initialisation. It starts empty, and an empty entry means that no factory is
// registered for that kind.
std::array<TFabricaLayout, QuantidadeTiposCobranca>& Fabricas() {
    static std::array<TFabricaLayout, QuantidadeTiposCobranca> f{};
    return f;
}

TFabricaBoletoWS& FabricaWS() {
    static TFabricaBoletoWS f;
    return f;
}

// The kinds that create another kind's layout.
TREZoTipoCobranca TipoDoLayout(TREZoTipoCobranca t) {
    // Just the choice of factory is redirected: SetTipoCobranca still stores the kind it was asked
    // for.
    switch (t) {
    case cobBancoDoBrasilAPI:
    case cobBancoDoBrasilWS: return cobBancoDoBrasil;
    case cobBancoSicoob: return cobBancoob;
    case cobBancoSisprime: return cobUniprimeNortePR;
    case cobBancoAilos: return cobBancoCECRED;
    default: return t;
    }
}

// Only the weekday counts here; holidays are taken as business days.
bool DiaUtil(rtl::TDateTime d) {
    const int dow = rtl::DayOfTheWeek(d);   // 1 Monday .. 7 Sunday
    return dow <= 5;
}

// A business day comes back unchanged, a Saturday or Sunday becomes the following Monday, and the
// time of day is kept.
rtl::TDateTime ProximoDiaUtil(rtl::TDateTime d) {
    while (!DiaUtil(d)) d += 1;
    return d;
}

// The first day is left out and the last one counted: from a Friday to the next Tuesday gives 2
// (Monday and Tuesday). An end on or before the start gives 0.
int DiasUteisEntre(rtl::TDateTime de, rtl::TDateTime ate) {
    int n = 0;
    for (rtl::TDateTime d = rtl::DateOf(de) + 1; d <= rtl::DateOf(ate); d += 1)
        if (DiaUtil(d)) ++n;
    return n;
}

// The pair (date, days) of protest or negativation, recomputed from the due date.
void RecalcularPar(rtl::TDateTime vencimento, rtl::TDateTime& data, int& dias, bool uteis) {
    // Without a due date there is nothing to count from, so both values stay as they were set.
    if (vencimento <= 0) return;
    // The date wins over the days. Once a date exists, a new due date changes the day count and
    // leaves the date alone; the days produce a date only while there is none.
    if (data > 0) {
        dias = uteis ? DiasUteisEntre(vencimento, data) : rtl::DaysBetween(vencimento, data);
    } else if (dias > 0) {
        if (uteis) {
            rtl::TDateTime d = rtl::DateOf(vencimento);
            // Steps one day, then skips the weekend, once per business day: due on a Friday with 3
            // days gives Monday, Tuesday, Wednesday. Stepping first keeps the due date itself out
            // of the count.
            for (int i = 0; i < dias; ++i) d = ProximoDiaUtil(d + 1);
            data = d;
        } else {
            data = rtl::DateOf(vencimento) + dias;
        }
    }
}

// Expects exactly 11 digits, which SetCNPJCPF checks before calling: 12345678901 becomes
// 123.456.789-01.
std::string FormatarCPF(const std::string& d) {
    return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2);
}

// Expects exactly 14 digits, also checked by the caller, and cuts them 2-3-3-4-2.
std::string FormatarCNPJ(const std::string& d) {
    return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" +
           d.substr(12, 2);
}

// zero-number(integer of the trimmed text, n) when it is a non-zero integer.
std::string ZeroNumeroSeInteiro(std::string_view v, int n) {
    // Plain digits that fit, the usual case, only filled with zeros in front.
    if (!v.empty() && v.size() <= 18 && v.size() <= static_cast<size_t>(std::max(n, 0)) && rtl::IsDigits(v) &&
        v.find_first_not_of('0') != std::string_view::npos) {
        // With n = 4, "17" becomes "0017". The limit of 18 digits keeps the text within the int64
        // range, so this path and the parsed one below accept the same numbers.
        std::string r(static_cast<size_t>(n) - v.size(), '0');
        r.append(v);
        return r;
    }
    int64_t i;
    // Reached by text with spaces around it or with more digits than n, among others; the number
    // is parsed and written again through a CNAB record of n characters.
    if (rtl::TryStrToInt64(rtl::TrimView(v), i) && i > 0) {
        TRegistroCNAB r(n);
        r.Z(i, n);
        return std::move(r.Texto());
    }
    // Zero, negative numbers and text with letters come back exactly as given, neither trimmed nor
    // padded.
    return std::string(v);
}


}  // namespace

void RegistrarLayoutBoleto(TREZoTipoCobranca tipo, TFabricaLayout fabrica) {
    // A kind outside the table is ignored without an error, and a second registration for the same
    // kind replaces the first.
    if (tipo < QuantidadeTiposCobranca) Fabricas()[tipo] = fabrica;
}

// There is a single slot for the web service, so the last factory registered is the one Enviar
// uses.
void RegistrarBoletoWS(TFabricaBoletoWS fabrica) { FabricaWS() = std::move(fabrica); }

// ---- TREZoBoletoRetornoWS ----------------------------------------------------------------

void TREZoBoletoRetornoWS::Assign(const TREZoBoletoRetornoWS& o) {
    // Without this test the loop at the end would append the rejection list to itself while
    // walking through it.
    if (this == &o) return;
    // Rejections accumulate where the other fields are replaced: ours stay in front and those of
    // the other return are added behind them.
    TREZoBoletoListaRejeicao proprias = std::move(ListaRejeicao);
    // Both are read before the header is overwritten, since the old values are needed afterwards.
    const std::string agencia = Header.Agencia(), conta = Header.Conta();
    Header = o.Header;
    // The branch and account go through their setters: an empty one keeps ours.
    if (o.Header.Agencia().empty()) Header.SetAgencia(agencia);
    if (o.Header.Conta().empty()) Header.SetConta(conta);
    CodRetorno = o.CodRetorno;
    MsgRetorno = o.MsgRetorno;
    DetalheRetorno = o.DetalheRetorno;
    DescRetorno = o.DescRetorno;
    DadosRet = o.DadosRet;
    HTTPResultCode = o.HTTPResultCode;
    JSON = o.JSON;
    DadosEnviados = o.DadosEnviados;
    IndicadorContinuidade = o.IndicadorContinuidade;
    ProximoIndice = o.ProximoIndice;
    ListaRejeicao = std::move(proprias);
    for (const TREZoBoletoRejeicao& r : o.ListaRejeicao) ListaRejeicao.push_back(r);
}

// ---- TREZoOcorrencia -------------------------------------------------------------------

std::string TREZoOcorrencia::CodigoBanco() const {
    // The code is looked up in the bank's current layout at each call, so the same occurrence can
    // give another code after the bank changes.
    return titulo_->REZoBoleto()->Banco.Layout().TipoOcorrenciaToCod(Tipo);
}

std::string TREZoOcorrencia::Descricao() const {
    return titulo_->REZoBoleto()->Banco.Layout().TipoOcorrenciaToDescricao(Tipo);
}

// ---- TREZoTitulo ---------------------------------------------------------------------------


void* TREZoTitulo::operator new(std::size_t n) { return AlocarDoPool<TREZoTitulo>(n); }
// Memory taken from a type's pool has to go back to that same pool, so operator new and operator
// delete are replaced as a pair.
void TREZoTitulo::operator delete(void* p, std::size_t n) noexcept { LiberarNoPool<TREZoTitulo>(p, n); }
void* TREZoSacado::operator new(std::size_t n) { return AlocarDoPool<TREZoSacado>(n); }
void TREZoSacado::operator delete(void* p, std::size_t n) noexcept { LiberarNoPool<TREZoSacado>(p, n); }

// The defaults are taken from the boleto once, at creation. A later change to Cedente or to the
// bank's payment place does not reach titles that already exist.
TREZoTitulo::TREZoTitulo(TREZoBoleto* boleto) : boleto_(boleto) {
    LocalPagamento = TTextoPartilhado(boleto->Banco.LocalPagamentoPartilhado());
    CaracTitulo = boleto->Cedente.CaracTitulo;
    ResponsavelEmissao = boleto->Cedente.ResponEmissao != tbCliEmite ? 1 : 0;
    EmissaoPeloBanco = boleto->Cedente.ResponEmissao != tbCliEmite;
    // While a return is being read the titles share the one time stored by LerRetorno; outside a
    // reading the clock is asked.
    DataProcessamento = boleto->horaLeitura_ > 0 ? boleto->horaLeitura_ : AgoraBoleto();
}

std::string TREZoTitulo::GetNossoNumero() {
    const std::string& web = retornoWeb_.Ler().DadosRet.TituloRet.NossoNumero;
    // The number given by the web return is taken only when ours is filled with nothing but zeros,
    // such as "00000000". An empty one stays empty, and a real one is never replaced.
    if (!web.empty() && !nossoNumero_.empty() && nossoNumero_.find_first_not_of('0') == std::string::npos)
        nossoNumero_ = web;
    return nossoNumero_;
}

void TREZoTitulo::SetNossoNumero(std::string_view v) {
    const std::string digitos = rtl::SomenteNumeros(v);
    // The permitted size depends on wallet and agreement, so both must be set before this number.
    const int maximo =
        boleto_->Banco.Layout().CalcularTamanhoMaximoNossoNumero(carteira_, digitos, boleto_->Cedente.Convenio);
    // Checked before the padding below, where a longer number would make the unsigned subtraction
    // wrap round.
    if (static_cast<int>(digitos.size()) > maximo)
        throw EREZoBoleto("Tamanho Máximo do Nosso Número é: " + std::to_string(maximo));
    // Left-filled with zeros to the layout's size.
    nossoNumero_.assign(static_cast<size_t>(std::max(maximo, 0)) - digitos.size(), '0');
    // With a maximum of 8, "12-34" is stored as "00001234". Text without digits becomes all zeros,
    // which GetNossoNumero treats as a number still to be supplied by the web return.
    nossoNumero_.append(digitos);
}

std::string TREZoBancoClass::FormatarCarteira(std::string_view Carteira) const {
    return ZeroNumeroSeInteiro(Carteira, TamanhoCarteira);
}

void TREZoTitulo::SetCarteira(std::string_view v) {
    if (v == carteira_) return;
    // Stored in the form of the layout in force now; assigning the same short text again simply
    // formats it to the same result.
    carteira_ = boleto_->Banco.Layout().FormatarCarteira(v);
}

void TREZoTitulo::SetCodigoMora(std::string_view v) {
    if (v == codigoMora_) return;
    const std::string& aceitos = boleto_->Banco.CodigosMoraAceitos();
    // The empty text needs its own test because find() locates an empty string at position 0 and
    // would accept it.
    if (v.empty() || aceitos.find(v) == std::string::npos)
        throw EREZoBoleto("Código de Mora/Juros informado não é permitido para este banco!");
    codigoMora_ = std::string(v);
}

// Rounded on entry to two decimals, so that whatever reads the title works with whole cents:
// 10.126 is kept as 10.13.
void TREZoTitulo::SetValorDocumento(rtl::Currency v) { valorDocumento_ = rtl::RoundCurrABNT(v, 2); }

// Protest and negativation are measured from the due date, so both pairs follow it. With a protest
// date on the 20th, moving the due date from the 10th to the 12th turns 10 calendar days into 8.
void TREZoTitulo::SetVencimento(rtl::TDateTime v) {
    if (v == vencimento_) return;
    vencimento_ = v;
    recalcularProtesto();
    recalcularNegativacao();
}

void TREZoTitulo::recalcularProtesto() {
    // A TipoDiasProtesto of 1 counts business days and other values calendar days. It is read at
    // this moment, so it should be set before the due date and the protest date.
    RecalcularPar(vencimento_, dataProtesto_, diasProtesto_, TipoDiasProtesto == 1);
}

void TREZoTitulo::recalcularNegativacao() {
    RecalcularPar(vencimento_, dataNegativacao_, diasNegativacao_, TipoDiasNegativacao == 1);
}

void TREZoTitulo::SetDataProtesto(rtl::TDateTime v) {
    if (v == dataProtesto_) return;
    // With business days a date on a weekend moves to Monday before the days are counted, so that
    // date and count agree.
    dataProtesto_ = (TipoDiasProtesto == 1 && v > 0) ? ProximoDiaUtil(v) : v;
    // The old count has to go first: when the date is cleared with 0, a remaining count would make
    // recalcularProtesto build a date again.
    diasProtesto_ = 0;
    recalcularProtesto();
}

void TREZoTitulo::SetDataNegativacao(rtl::TDateTime v) {
    if (v == dataNegativacao_) return;
    // Works as SetDataProtesto does, with its own kind of days and its own pair of values.
    dataNegativacao_ = (TipoDiasNegativacao == 1 && v > 0) ? ProximoDiaUtil(v) : v;
    diasNegativacao_ = 0;
    recalcularNegativacao();
}

void TREZoTitulo::SetParcela(int v) {
    const TREZoBoletoFCClass* fc = boleto_->GetREZoBoletoFC();
    // The rule holds only when a printer is linked and prints carnês. The total has to be set
    // first: parcel 3 is refused while the total is still 0, and accepted once it is 3 or more.
    if (fc && fc->LayOut == lCarne && totalParcelas_ < v)
        throw EREZoBoleto("Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê");
    parcela_ = v;
}

void TREZoTitulo::SetTotalParcelas(int v) {
    const TREZoBoletoFCClass* fc = boleto_->GetREZoBoletoFC();
    // The same rule from the other side: the total cannot drop below the parcel already set.
    if (fc && fc->LayOut == lCarne && v < parcela_)
        throw EREZoBoleto("Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê");
    totalParcelas_ = v;
}

TREZoBoletoPIXQRCode& TREZoTitulo::GetQrCode() {
    TREZoBoletoPIXQRCode& q = qrCode_.Obter();
    // An empty EMV means the code is not filled yet, so each call tries the web return again until
    // one brings an EMV. An EMV set by the caller is left untouched, together with its URL and
    // TxId.
    if (q.EMV().empty()) {
        const TREZoBoletoTituloRet& r = retornoWeb_.Ler().DadosRet.TituloRet;
        q.SetEMV(r.EMV);
        q.SetUrl(r.URLPix.empty() ? r.URL : r.URLPix);
        q.SetTxId(r.TxId);
    }
    return q;
}

// Turns the pending reasons into the two string lists and returns them. Codes and descriptions are
// added together, so the same index in both lists belongs to one reason. It is const because
// readers reach it through lerMotivos.
TREZoTitulo::TMotivos& TREZoTitulo::listasMotivos() const {
    TMotivos& m = motivos_.Obter();
    if (pendentes_.Existe()) {
        TMotivosPendentes& p = pendentes_.Obter();
        for (uint8_t i = 0; i < p.quantidade; ++i) {
            m.Codigos.Add(std::string(p.itens[i].codigo, p.itens[i].tamanho));
            m.Descricoes.Add(p.itens[i].texto);
        }
        // Emptying the counter keeps the next call from adding the same reasons twice.
        p.quantidade = 0;
    }
    return m;
}

const TREZoTitulo::TMotivos& TREZoTitulo::lerMotivos() const {
    // Titles without pending reasons are read directly, without the lists being created for them.
    if (pendentes_.Ler().quantidade > 0) return listasMotivos();
    return motivos_.Ler();
}

void TREZoTitulo::AdicionarMotivo(std::string_view codigo, const char* textoFixo) {
    // The small fixed array is used only until the real lists exist. After that a pending reason
    // would be moved behind ones added later, and the order would be lost.
    if (!motivos_.Existe() && codigo.size() <= sizeof(TMotivosPendentes::TMotivo::codigo)) {
        TMotivosPendentes& p = pendentes_.Obter();
        if (p.quantidade < std::size(p.itens)) {
            TMotivosPendentes::TMotivo& e = p.itens[p.quantidade++];
            std::copy(codigo.begin(), codigo.end(), e.codigo);
            e.tamanho = static_cast<uint8_t>(codigo.size());
            // Only the pointer is kept, so the text must outlive the pending entry, as a string
            // literal does.
            e.texto = textoFixo;
            return;
        }
    }
    // A full array or a code too long for its slot ends up here; the other overload first moves
    // the pending reasons across and then adds this one, which keeps the order.
    AdicionarMotivo(codigo, std::string(textoFixo));
}

void TREZoTitulo::AdicionarMotivo(std::string_view codigo, std::string texto) {
    // Going through listasMotivos puts earlier pending reasons in front of the new one.
    TMotivos& m = listasMotivos();
    m.Codigos.Add(std::string(codigo));
    m.Descricoes.Add(std::move(texto));
}

// ---- TREZoCedente ----------------------------------------------------------------------------

void TREZoCedente::SetCNPJCPF(std::string_view v) {
    if (v == cnpjcpf_) return;
    // An alphanumeric CNPJ kept as it is (its digits alone are no CNPJ):
    // the remittance refuses it by name.
    if (rtl::TemLetraCPFCNPJ(v)) {
        if (!ValidarCNPJ(v)) throw EREZoBoleto("CNPJ inválido: " + std::string(v));
        cnpjcpf_ = std::string(v);
        return;
    }
    const std::string d = rtl::SomenteNumeros(v);
    // Text without a single digit clears the document instead of being refused.
    if (d.empty()) {
        cnpjcpf_.clear();
        return;
    }
    // Eleven digits are treated as a CPF even when the issuer is not registered as a person.
    const bool cpf = tipoInscricao_ == pFisica || d.size() == 11;
    if (cpf) {
        // Only the last 11 digits count, so a CPF stored with zeros in front passes:
        // 00012345678901 is read as 12345678901. Fewer than 11 are refused, not padded.
        const std::string n = d.size() > 11 ? d.substr(d.size() - 11) : d;
        if (n.size() != 11 || !ValidarCPF(n)) throw EREZoBoleto("CPF inválido: " + std::string(v));
        cnpjcpf_ = FormatarCPF(n);
    } else {
        const std::string n = d.size() > 14 ? d.substr(d.size() - 14) : d;
        if (n.size() != 14 || !ValidarCNPJ(n)) throw EREZoBoleto("CNPJ inválido: " + std::string(v));
        cnpjcpf_ = FormatarCNPJ(n);
    }
}

// A numeric agency is padded to the bank's width, so with a width of 4 "17" is kept as "0017";
// other text is stored as given. SetConta does the same with the account's width.
void TREZoCedente::SetAgencia(std::string_view v) {
    if (v == agencia_) return;
    agencia_ = ZeroNumeroSeInteiro(v, boleto_->Banco.TamanhoAgencia());
}

void TREZoCedente::SetConta(std::string_view v) {
    if (v == conta_) return;
    conta_ = ZeroNumeroSeInteiro(v, boleto_->Banco.TamanhoConta());
}

// ---- TREZoBanco -------------------------------------------------------------------------------

TREZoBanco::TREZoBanco(TREZoBoleto* owner) : boleto_(owner) {
    if (!owner) throw EREZoBoleto("Aowner deve ser do tipo TREZoBoleto");
    // The plain base layout stands in until a kind is chosen, so Layout() has an object to return
    // from the start.
    layout_ = std::make_unique<TREZoBancoClass>(this);
}

TREZoBanco::~TREZoBanco() = default;

void TREZoBanco::SetTipoCobranca(TREZoTipoCobranca v) {
    if (v == tipo_) return;
    // A payment place equal to the old layout's default is dropped, so that the new bank's own
    // default is loaded at the next read; a text chosen by the caller survives. This must happen
    // before the old layout is destroyed.
    if (localPagamento_ == layout_->GetLocalPagamento()) localPagamento_.clear();
    layout_.reset();
    const TREZoTipoCobranca t = TipoDoLayout(v);
    // A kind without a registered factory falls back to the base layout and raises no error here.
    const TFabricaLayout f = t < QuantidadeTiposCobranca ? Fabricas()[t] : nullptr;
    if (f)
        layout_ = f(this);
    else
        layout_ = std::make_unique<TREZoBancoClass>(this);
    // Stores the kind asked for and not the one whose factory was used, so the early return above
    // compares like with like.
    tipo_ = v;
}

std::string TREZoBanco::GetLocalPagamento() {
    // An empty place means "use the layout's default", which is then stored. Setting an empty text
    // therefore brings the default back at the next read.
    if (localPagamento_.empty()) localPagamento_ = layout_->GetLocalPagamento();
    return localPagamento_;
}

void TREZoBanco::SetLocalPagamento(std::string_view v) { localPagamento_ = rtl::TrimRight(v); }

const std::shared_ptr<const std::string>& TREZoBanco::LocalPagamentoPartilhado() {
    if (localPagamento_.empty()) localPagamento_ = layout_->GetLocalPagamento();
    // A new string is made only when the text has changed. Titles created in between share one
    // copy, and those holding the earlier string keep their text.
    if (!localPartilhado_ || *localPartilhado_ != localPagamento_)
        localPartilhado_ = std::make_shared<const std::string>(localPagamento_);
    return localPartilhado_;
}

// ---- TREZoWebService -----------------------------------------------------------------------------

bool TREZoWebService::Enviar() { throw EREZoBoleto("Método Enviar não implementado no REZoBoleto!"); }

// ---- TREZoBoleto ----------------------------------------------------------------------------------

TREZoBoleto::TREZoBoleto() = default;

TREZoBoleto::~TREZoBoleto() {
    // The printer is not owned: it may live longer than the boleto, so its pointer back is
    // cleared.
    if (fc_) fc_->boleto_ = nullptr;
}

// Keeps the link one to one: the printer linked so far is released, and the new one is taken away
// from any other boleto. The pointers are written directly, so the two setters do not call each
// other in a circle.
void TREZoBoleto::SetREZoBoletoFC(TREZoBoletoFCClass* fc) {
    if (fc == fc_) return;
    if (fc_) fc_->boleto_ = nullptr;
    fc_ = fc;
    if (fc) {
        if (fc->boleto_ && fc->boleto_ != this) fc->boleto_->fc_ = nullptr;
        fc->boleto_ = this;
    }
}

void TREZoBoleto::LimparTitulos() {
    // A return's titles, thousands of them, were made one after the other and
    // are long out of the cache: each one's memory is asked for a few titles
    // ahead of its destruction.
    constexpr size_t kAdiante = 4;
    const size_t n = ListadeBoletos.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAdiante < n) {
            const char* p = reinterpret_cast<const char*>(ListadeBoletos[i + kAdiante].get());
            for (size_t k = 0; k < sizeof(TREZoTitulo); k += 64) __builtin_prefetch(p + k);
        }
        // Only the slot is emptied, so the indexes used to look ahead stay valid; clear() drops
        // the empty slots afterwards.
        ListadeBoletos[i].reset();
    }
    ListadeBoletos.clear();
}

TREZoTitulo& TREZoBoleto::AdicionarTitulo() {
    // Each title has its own allocation, so the reference returned stays valid while the list
    // grows, until the title is removed.
    ListadeBoletos.push_back(std::make_unique<TREZoTitulo>(this));
    return *ListadeBoletos.back();
}

TREZoBoletoRetornoWS& TREZoBoleto::AdicionarRetornoWeb() {
    // The reference is good until the list is cleared, which Enviar does before each sending.
    ListaRetornoWeb.push_back(std::make_unique<TREZoBoletoRetornoWS>());
    return *ListaRetornoWeb.back();
}

namespace {
// The remittance layouts (CNAB 240 and 400) hold a CPF/CNPJ in 14 digits: an
// alphanumeric CNPJ is refused naming whose it is, never cut to its digits.
void SemCNPJAlfanumerico(std::string_view documento, const std::string& quem) {
    if (rtl::TemLetraCPFCNPJ(documento))
        throw EREZoBoleto("O CNPJ " + std::string(documento) + " " + quem +
                          " é alfanumérico, e o leiaute da remessa só admite CPF/CNPJ de dígitos: a remessa não foi "
                          "gerada.");
}
}  // namespace

void TREZoBoleto::ChecarDadosObrigatorios() {
    TREZoBancoClass& l = Banco.Layout();
    // Documents are checked before the layout's own validations, so an alphanumeric CNPJ is
    // reported by its owner's name ahead of any other error.
    SemCNPJAlfanumerico(Cedente.GetCNPJCPF(), "do beneficiário");
    for (const auto& t : ListadeBoletos) {
        const TREZoSacado& s = std::as_const(*t).Sacado();
        SemCNPJAlfanumerico(s.CNPJCPF, "do pagador " + s.NomeSacado + " (título " + t->NumeroDocumento + ")");
        SemCNPJAlfanumerico(s.SacadoAvalista().CNPJCPF,
                            "do avalista " + s.SacadoAvalista().NomeAvalista + " (título " + t->NumeroDocumento + ")");
    }
    l.ValidarNomeCedente();
    l.ValidarConta();
    l.ValidarDigitoConta();
    l.ValidarAgencia();
    l.ValidarDigitoAgencia();
}

TListaRegistros TREZoBoleto::gerarRegistros(int numeroRemessa) {
    TREZoBancoClass& l = Banco.Layout();
    TListaRegistros r;
    // Room for the titles plus header and trailer.
    r.reserve(ListadeBoletos.size() + 2);
    // A remittance starts and ends with empty batch counters, also when a
    // record fails half-way.
    struct Zerar {
        TREZoBancoClass& l;
        // Runs on the normal return as well as on an exception, so counters of a failed remittance
        // do not leak into the next one.
        ~Zerar() { l.ZerarContadoresLote(); }
    } zerar{l};
    l.ZerarContadoresLote();
    // A layout that writes no detail for a title does not know the format:
    // the remittance is refused before anything is written.
    auto semLayout = [&](const char* formato) {
        return EREZoBoleto(rtl::Format("O layout do banco %s (%.3d) não gera remessa %s", {l.Nome, l.Numero,
                                                                                         std::string(formato)}));
    };
    if (LayoutRemessa == c240) {
        r.push_back(l.GerarRegistroHeader240(numeroRemessa));
        for (auto& t : ListadeBoletos) {
            r.push_back(l.GerarRegistroTransacao240(*t));
            // A 240 detail comes back as text, so a blank one shows that the layout writes nothing
            // for this format.
            if (rtl::Trim(r.back()).empty()) throw semLayout("CNAB 240");
        }
        // The trailer receives the list as it stands, header and details included, and is appended
        // only after it has been built.
        r.push_back(l.GerarRegistroTrailler240(r));
    } else {
        l.GerarRegistroHeader400(numeroRemessa, r);
        for (auto& t : ListadeBoletos) {
            // The 400 layout appends to the list itself, so an unchanged size is the sign that it
            // wrote nothing.
            const size_t antes = r.size();
            l.GerarRegistroTransacao400(*t, r);
            if (r.size() == antes) throw semLayout("CNAB 400");
        }
        l.GerarRegistroTrailler400(r);
    }
    return r;
}

std::string TREZoBoleto::GerarRemessaStream(int numeroRemessa, rtl::TStream& stream) {
    if (ListadeBoletos.empty()) throw EREZoBoleto("Lista de Boletos está vazia");
    ChecarDadosObrigatorios();
    // Bank 77 drops any file name set by the caller: the remittance number is stored first, and
    // the name then comes from GetNomeArquivoRemessa.
    if (Banco.Numero() == 77) {
        NumeroArquivo = numeroRemessa;
        NomeArqRemessa.clear();
    }
    const std::string nome =
        !NomeArqRemessa.empty() ? rtl::PathCombine(DirArqRemessa, NomeArqRemessa) : Banco.GetNomeArquivoRemessa();
    // The records are all built before the first byte is written, so a refused title leaves the
    // stream as it was.
    TListaRegistros registros = gerarRegistros(numeroRemessa);
    size_t total = 0;
    // The 2 stands for the CRLF written after each record, the last one included: three records of
    // 400 characters take 1206 bytes.
    for (const auto& r : registros) total += r.size() + 2;
    // A memory stream takes its final size at once, so the records are
    // copied in a single time.
    if (auto* m = dynamic_cast<rtl::TMemoryStream*>(&stream)) {
        const int64_t pos = m->Position();
        // Writing starts at the current position, so what lies before it is kept, and a stream
        // that is already large enough is not shrunk.
        if (m->Size() < pos + static_cast<int64_t>(total)) m->SetSize(pos + static_cast<int64_t>(total));
        m->SetPosition(pos);
    }
    for (auto& r : registros) {
        if (RemoveAcentosArqRemessa) r = RemoverAcentosLatin1(r);
        stream.WriteBuffer(r.data(), static_cast<int64_t>(r.size()));
        stream.WriteBuffer("\r\n", 2);
    }
    return nome;
}

std::string TREZoBoleto::GerarRemessa(int numeroRemessa) {
    if (ListadeBoletos.empty()) throw EREZoBoleto("Lista de Boletos está vazia");
    // GerarRemessaStream checks this again; doing it here as well keeps a refused remittance from
    // creating the folder.
    ChecarDadosObrigatorios();
    if (!DirArqRemessa.empty() && !rtl::DirectoryExists(DirArqRemessa)) rtl::ForceDirectories(DirArqRemessa);
    // The folder is looked for a second time because the result of creating it is not used. An
    // empty directory name skips both steps.
    if (!DirArqRemessa.empty() && !rtl::DirectoryExists(DirArqRemessa))
        throw EREZoBoleto("Diretório inválido:\r\n" + DirArqRemessa);
    // Built in memory first, so the file is not touched unless the whole remittance succeeded.
    rtl::TMemoryStream m;
    const std::string nome = GerarRemessaStream(numeroRemessa, m);
    if (!nome.empty()) rtl::WriteFileBytes(nome, std::string_view(m.Memory(), static_cast<size_t>(m.Size())), true);
    return nome;
}

void TREZoBoleto::LerRetorno(rtl::TStream* stream) {
    // Titles go before anything is checked, so a return that is refused leaves no titles of an
    // earlier one behind.
    LimparTitulos();
    // lido owns the bytes that texto looks at. It has to live as long as the views, so it is
    // declared out here and not inside the branches.
    std::string caminho, lido;
    std::string_view texto;
    if (!stream) {
        if (NomeArqRetorno.empty()) throw EREZoBoleto("NomeArqRetorno deve ser informado.");
        // The name is tried as given first, then inside DirArqRetorno.
        caminho = rtl::FileExists(NomeArqRetorno) ? NomeArqRetorno : rtl::PathCombine(DirArqRetorno, NomeArqRetorno);
        if (!rtl::FileExists(caminho)) throw EREZoBoleto("Arquivo não encontrado:\r\n" + caminho);
        texto = lido = rtl::ReadFileBytes(caminho);
    } else if (const auto* memoria = dynamic_cast<const rtl::TMemoryStream*>(stream)) {
        // A file already in memory is read where it lies.
        texto = memoria->Bytes();
        stream->Seek(0, rtl::soEnd);
    } else {
        stream->SetPosition(0);
        texto = lido = stream->ReadString();
    }
    const TLinhasRetorno linhas = DividirLinhas(texto);
    if (linhas.empty())
        throw EREZoBoleto("O Arquivo de Retorno:\r\n" + caminho + "\r\nestá vazio.\r\n Não há dados para processar");
    const std::string_view h = linhas[0];
    std::string banco;
    if (h.size() == 240) {
        // Index 142 is column 143 of the header, where a '2' marks a file sent by the bank.
        if (h[142] != '2')
            throw EREZoBoleto(caminho + "\r\nNão é um arquivo de Retorno de cobrança com layout CNAB240");
        banco = h.substr(0, 3);
        // The format found in the file replaces LayoutRemessa, so a remittance generated
        // afterwards uses it too.
        LayoutRemessa = c240;
    } else if (h.size() == 400) {
        if (h.compare(0, 9, "02RETORNO") != 0)
            throw EREZoBoleto(caminho + "\r\nNão é um arquivo de Retorno de cobrança com layout CNAB400");
        // A 400 header has the bank number in columns 77 to 79.
        banco = h.substr(76, 3);
        LayoutRemessa = c400;
    } else {
        throw EREZoBoleto(caminho + "\r\nNão é um arquivo de  Retorno de cobrança CNAB240 ou CNAB400");
    }
    // The file holds the number as three characters, so ours is written the same way before
    // comparing: 1 becomes "001".
    auto tres = [](int n) {
        TRegistroCNAB r(3);
        r.Z(n, 3);
        return std::move(r.Texto());
    };
    // The number of the correspondent bank is accepted as well. For any other bank the reading
    // stops, unless LeCedenteRetorno allows the bank to be switched to the one in the file.
    if (banco != tres(Banco.Numero()) && banco != tres(Banco.NumeroCorrespondente())) {
        if (!LeCedenteRetorno) throw EREZoBoleto("Arquivo de retorno de banco diferente do Cedente");
        Banco.SetTipoCobranca(GetTipoCobranca(static_cast<int>(LerNumeroCNAB(banco)), {}));
    }
    horaLeitura_ = AgoraBoleto();
    // The shared time goes back to 0 even when the reading fails; otherwise titles created later
    // would carry the time of this reading.
    struct TFimLeitura {
        rtl::TDateTime& hora;
        ~TFimLeitura() { hora = 0; }
    } fim{horaLeitura_};
    const TRetornoEmLeitura leitura(linhas);
    if (LayoutRemessa == c240)
        Banco.Layout().LerRetorno240(linhas);
    else
        Banco.Layout().LerRetorno400(linhas);
    // A settlement says what was paid: one whose value or payment was blank
    // refuses the return, unless what was paid is there (a blank face value
    // is then the boleto's own). A CNAB 400 line gives what was paid where a
    // 240 gives the net credit.
    for (const auto& t : ListadeBoletos) {
        // For a 240 return with only ValorRecebido filled, pago is false; the same title in a 400
        // return counts as paid.
        const bool pago = t->ValorPago != rtl::Currency() ||
                          (LayoutRemessa != c240 && t->ValorRecebido != rtl::Currency());
        ExigirValorLiquidacao(t->ValorEmBranco, TipoOcorrenciaLiquidacao(t->OcorrenciaOriginal.Tipo) && !pago);
    }
}

bool TREZoBoleto::Enviar() {
    // Only a query may be sent without titles.
    if (Configuracoes.WebService.Operacao != tpConsulta && ListadeBoletos.empty())
        throw EREZoBoleto("Lista de Boletos está vazia");
    ChecarDadosObrigatorios();
    if (!FabricaWS()) throw EREZoBoleto("Erro: O registro online de boletos não está disponível");
    std::unique_ptr<IBoletoWS> ws = FabricaWS()(*this);
    ListaRetornoWeb.clear();
    try {
        return ws->Enviar();
    } catch (const rtl::Exception& e) {
        // Without a usable answer, meaning none at all or code 0 with blank text, the exception's
        // own message is reported. Otherwise the service's code and text say more and take its
        // place. Exceptions of other types pass through unchanged.
        if (!ws->TemRetorno() || (ws->CodigoRetorno() == 0 && rtl::Trim(ws->TextoRetorno()).empty()))
            throw EREZoBoleto("Erro: " + e.Message());
        throw EREZoBoleto("Erro: " + std::to_string(ws->CodigoRetorno()) + "\r\n" + ws->TextoRetorno() + "\r\n");
    }
}

TREZoTipoCobranca TREZoBoleto::GetTipoCobranca(int numeroBanco, const std::string& carteira) {
    // Several numbers may lead to one kind, as 8, 33 and 353 do. A number not listed raises an
    // error instead of choosing a general layout.
    switch (numeroBanco) {
    case 1: return cobBancoDoBrasil;
    case 3: return cobBancoDaAmazonia;
    case 4: return cobBancoDoNordeste;
    case 8:
    case 33:
    case 353: return cobSantander;
    case 21: return cobBanestes;
    case 25: return cobBancoAlfa;
    case 41: return cobBanrisul;
    case 47: return cobBanese;
    case 70: return cobBRB;
    case 77: return cobBancoInter;
    case 84: return cobUniprimeNortePR;
    case 85: return cobBancoCECRED;
    case 91: return cobUnicredRS;
    case 97: return cobCrediSIS;
    case 99: return cobUniprime;
    case 104: return cobCaixaEconomica;
    case 107: return cobBancoBocomBBM;
    case 133: return cobBancoCresol;
    case 136: return cobUnicredES;
    case 174: return cobBancoPefisa;
    case 208: return cobBTGPactual;
    case 212: return cobBancoOriginal;
    case 218: return cobBS2;
    case 224: return cobBancoFibra;
    case 237: return cobBradesco;
    case 246: return cobBancoABCBrasil;
    case 274: return cobMoneyPlus;
    case 322: return cobBancoSulcredi;
    case 329: return cobBancoQITechSCD;
    case 336: return cobBancoC6;
    case 341: return cobItau;
    case 389: return cobBancoMercantil;
    case 399: return cobHSBC;
    case 403: return cobBancoCora;
    case 422: return cobBancoSafra;
    case 457: return cobBancoUY3;
    case 604: return cobBancoIndustrialBrasil;
    case 633: return cobBancoRendimento;
    // The bank number alone does not decide here: wallet 109 selects the first kind and other
    // numeric wallets the second. Comparing as numbers makes zeros in front irrelevant.
    case 637: return rtl::StrToInt(carteira) == 109 ? cobBancoSofisaItau : cobBancoSofisaSantander;
    case 643: return rtl::StrToInt(carteira) == 9 ? cobBancoPineBradesco : cobBancoPine;
    case 655: return cobBancoVotorantim;
    case 707: return cobDaycoval;
    case 745: return cobCitiBank;
    case 748: return cobSicred;
    case 756: return cobBancoob;
    default:
        throw EREZoBoleto("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: " +
                          std::to_string(numeroBanco));
    }
}

// ---- TREZoBoletoFCClass ------------------------------------------------------------------------

TREZoBoletoFCClass::TREZoBoletoFCClass() {
    dirLogo_ = rtl::PathCombine(os::GetSpecialFolder(os::TSpecialFolder::Program), "Logos");
}

TREZoBoletoFCClass::~TREZoBoletoFCClass() {
    // Mirrors the boleto's destructor: whichever side goes first clears the other's pointer.
    if (boleto_) boleto_->fc_ = nullptr;
}

// Both directions are handed to the boleto's setter, so the linking rules stay in one place. Null
// undoes the current link.
void TREZoBoletoFCClass::SetREZoBoleto(TREZoBoleto* b) {
    if (b == boleto_) return;
    if (b)
        b->SetREZoBoletoFC(this);
    else if (boleto_)
        boleto_->SetREZoBoletoFC(nullptr);
}

void TREZoBoletoFCClass::SetDirLogo(std::string_view v) {
    std::string t = rtl::Trim(v);
    while (!t.empty() && (t.back() == '\\' || t.back() == '/')) t.pop_back();
    dirLogo_ = std::move(t);
}

// Missing parts are filled in: without a folder the program's is used, and without a name
// "boleto". No extension is added here.
std::string TREZoBoletoFCClass::GetNomeArquivo() const {
    std::string pasta = rtl::ExtractFilePath(nomeArquivo_);
    if (pasta.empty()) pasta = os::GetSpecialFolder(os::TSpecialFolder::Program);
    std::string nome = rtl::ExtractFileName(nomeArquivo_);
    if (nome.empty()) nome = "boleto";
    return rtl::Trim(rtl::IncludeTrailingPathDelimiter(pasta) + nome);
}

// Only the preconditions are checked here: a linked boleto with at least one title. Nothing is
// drawn.
void TREZoBoletoFCClass::Imprimir() {
    if (!boleto_) throw EREZoBoleto("Componente não está associado a REZoBoleto");
    if (boleto_->ListadeBoletos.empty()) throw EREZoBoleto("Lista de Boletos está vazia");
}

void TREZoBoletoFCClass::Imprimir(rtl::TStream* stream) {
    if (!boleto_) throw EREZoBoleto("Componente não está associado a REZoBoleto");
    if (boleto_->ListadeBoletos.empty()) throw EREZoBoleto("Lista de Boletos está vazia");
    if (!stream) throw EREZoBoleto("Stream não pode ser nulo");
}

namespace {

// The output settings of a printout, put back when it goes out of scope.
struct TSaidaSalva {
    explicit TSaidaSalva(TREZoBoletoFCClass& fc)
        : fc(fc), filtro(fc.Filtro), preview(fc.MostrarPreview), setup(fc.MostrarSetup), impressora(fc.PrinterName) {}
    // Being a destructor, it also restores the settings when printing throws.
    ~TSaidaSalva() {
        fc.Filtro = filtro;
        fc.MostrarPreview = preview;
        fc.MostrarSetup = setup;
        fc.PrinterName = impressora;
    }
    // Output to a file of this kind, without preview, set-up or printer.
    void Arquivo(TREZoBoletoFCFiltro f) {
        fc.Filtro = f;
        fc.MostrarPreview = fc.MostrarSetup = false;
        fc.PrinterName.clear();
    }
    TREZoBoletoFCClass& fc;
    TREZoBoletoFCFiltro filtro;
    bool preview, setup;
    std::string impressora;
};

// The single-title index for the length of a call.
struct TIndiceSalvo {
    // The old index is saved by the initialisers, before the body writes the new one through the
    // reference.
    TIndiceSalvo(int& i, int novo) : i(i), anterior(i) { i = novo; }
    ~TIndiceSalvo() { i = anterior; }
    int& i;
    int anterior;
};

}  // namespace

std::string TREZoBoletoFCClass::GerarPDF() {
    std::string nome = GetNomeArquivo();
    if (nome.empty()) throw EREZoBoleto("NomeArquivo não especificado");
    if (!boleto_) throw EREZoBoleto("Componente não está associado a REZoBoleto");
    if (boleto_->ListadeBoletos.empty()) throw EREZoBoleto("Lista de Boletos está vazia");
    const std::string anterior = nomeArquivo_;
    const int i = IndiceImprimirIndividual;
    struct TNomeSalvo {
        std::string& nome;
        std::string anterior;
        bool individual;
        ~TNomeSalvo() {
            // The file name is put back only for a single title, so its number does not pile up in
            // the next name. In a full printout the name with .pdf stays set.
            if (individual) nome = anterior;
        }
    } nomeSalvo{nomeArquivo_, anterior, i >= 0};
    TSaidaSalva saida(*this);
    saida.Arquivo(fiPDF);
    // An index out of range, or the option turned off, falls back to the common file name.
    if (i >= 0 && i < static_cast<int>(boleto_->ListadeBoletos.size()) && CalcularNomeArquivoPDFIndividual) {
        const std::string digitos = rtl::SomenteNumeros(boleto_->ListadeBoletos[i]->NumeroDocumento);
        // Tests the name as the caller set it, because GetNomeArquivo has already filled in a
        // default. With "carne.pdf" and document "123/4" the result is "carne_1234.pdf"; without a
        // name it is "1234.pdf" in the program's folder.
        if (anterior.empty())
            nome = rtl::IncludeTrailingPathDelimiter(os::GetSpecialFolder(os::TSpecialFolder::Program)) + digitos +
                   ".pdf";
        else
            nome = rtl::ChangeFileExt(anterior, "") + "_" + digitos + ".pdf";
    } else {
        nome = rtl::ChangeFileExt(nome, ".pdf");
    }
    // Printing takes its target from this field, so it must be set before Imprimir. The returned
    // name tells the caller which file was used, even after the field is restored.
    nomeArquivo_ = nome;
    Imprimir();
    return nome;
}

std::string TREZoBoletoFCClass::GerarPDF(int indice) {
    // GerarPDF() reads the index from the field, so it is set for this call and restored
    // afterwards, also on an exception.
    TIndiceSalvo indiceSalvo(IndiceImprimirIndividual, indice);
    return GerarPDF();
}

void TREZoBoletoFCClass::GerarPDF(rtl::TStream* stream) {
    TSaidaSalva saida(*this);
    // Has to be read before Arquivo() clears the field.
    const std::string impressora = PrinterName;
    saida.Arquivo(fiPDF);
    PrinterName = impressora;   // a stream keeps the printer name
    Imprimir(stream);
}

void TREZoBoletoFCClass::GerarPDF(int indice, rtl::TStream* stream) {
    TIndiceSalvo indiceSalvo(IndiceImprimirIndividual, indice);
    GerarPDF(stream);
}

void TREZoBoletoFCClass::gerarArquivo(TREZoBoletoFCFiltro filtro, const char* extensao) {
    // Unlike GerarPDF, an empty name is refused here and no default is filled in.
    if (nomeArquivo_.empty()) throw EREZoBoleto("NomeArquivo não especificado");
    TSaidaSalva saida(*this);
    // The changed extension stays after the call: "boleto.pdf" printed as HTML leaves
    // "boleto.html" in the field.
    nomeArquivo_ = rtl::ChangeFileExt(nomeArquivo_, extensao);
    saida.Arquivo(filtro);
    Imprimir();
}

void TREZoBoletoFCClass::GerarHTML() { gerarArquivo(fiHTML, ".html"); }
void TREZoBoletoFCClass::GerarJPG() { gerarArquivo(fiJPG, ".jpg"); }

}  // namespace quarv::boleto
