/*
 * Routes the work on collection titles and files to the unit of the title's bank. Units register a
 * factory under a class name such as "TLegBanco756"; each request builds that name from the bank
 * code, creates a unit, looks an operation up by name and runs it on the title or the whole
 * TLegCobranca. Titles ask for digits, bar codes and boleto texts this way, while GerarRemessa and
 * LerRetorno add the file handling around a unit's lines. The registry is the state shared by all
 * of them, and a mutex guards it.
 */
#include "payments/boleto/legacy/LegCobranca.h"

#include <map>
#include <mutex>

#include "payments/boleto/BoletoComum.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace quarv::legado {

namespace {

// Held inside a function so that the map exists at the first registration, even one made while
// another source file's statics are being initialised. Use the reference only with TravaRegistro
// locked.
std::map<std::string, TFabricaUnidadeLeg>& Registro() {
    static std::map<std::string, TFabricaUnidadeLeg> r;
    return r;
}
std::mutex& TravaRegistro() {
    static std::mutex m;
    return m;
}

std::string Codigo3(std::string_view c) { return FormatarCampo(c, 3, false, '0'); }

// Replaces the first "%s" and doesn't scan the inserted value, so a file name that itself holds
// "%s" goes in unchanged. A text without the mark comes back as it was.
std::string Substituir(std::string texto, const std::string& valor) {
    const size_t p = texto.find("%s");
    if (p != std::string::npos) texto.replace(p, 2, valor);
    return texto;
}

// Looks the unit of the bank code up and one of its operations; raises the
// caller's messages (null message: a missing one is no error).
struct TDespacho {
    // Owns the unit for as long as the operation is in use. The operation belongs to the unit, so
    // keep the whole TDespacho until the call has returned, not just the pointer.
    std::unique_ptr<TLegBancoUnidade> unidade;
    const TOperacaoLeg* operacao = nullptr;
};

// A new unit is made for each call and goes away with the result, so a unit can't carry anything
// from one operation to the next. When a message is given, the matching pointer is certain to be
// set on return; when it is null, the caller must test operacao itself.
TDespacho Despachar(const std::string& codigo, const std::string& nome, const char* semClasse,
                    const char* semOperacao) {
    TDespacho d;
    d.unidade = CriarClasseLeg("TLegBanco" + codigo);
    if (!d.unidade) {
        if (semClasse) throw ELegCobranca(Substituir(semClasse, codigo));
        return d;
    }
    d.operacao = d.unidade->Operacao(nome);
    if (!d.operacao && semOperacao) throw ELegCobranca(Substituir(semOperacao, codigo));
    return d;
}


const char* kSemClasseArquivo = "Processamento de arquivos remessa / retorno para o banco %s não está disponível";

}  // namespace

// Registering a name again replaces its earlier factory.
void RegistrarClasseLeg(const std::string& nomeClasse, TFabricaUnidadeLeg fabrica) {
    std::lock_guard<std::mutex> l(TravaRegistro());
    Registro()[nomeClasse] = fabrica;
}

std::unique_ptr<TLegBancoUnidade> CriarClasseLeg(const std::string& nomeClasse) {
    TFabricaUnidadeLeg f = nullptr;
    {
        // The lock covers the lookup alone. The factory runs after it is released, so a unit whose
        // constructor uses the registry doesn't block on a mutex this thread already holds.
        std::lock_guard<std::mutex> l(TravaRegistro());
        auto it = Registro().find(nomeClasse);
        if (it != Registro().end()) f = it->second;
    }
    // An unknown name gives null, which Despachar turns into the caller's message or an empty
    // result.
    return f ? f() : nullptr;
}

// ---- TLegBanco ------------------------------------------------------------------------

void TLegBanco::SetCodigo(std::string_view v) {
    const std::string c = Codigo3(v);
    // "000" stands for no bank and is stored as an empty code, which Digito answers with an empty
    // string.
    if (c == "000")
        codigo_.clear();
    else if (c != codigo_)
        codigo_ = c;
}

std::string TLegBanco::Digito() const { return codigo_.empty() ? std::string() : Modulo11(codigo_, 9, false); }

std::string TLegBanco::Nome() const {
    const std::string c = Codigo3(codigo_);
    auto d = Despachar(c, "GetNomeBanco", "O banco %s não está disponível", "O nome do banco %s não está disponível");
    return d.operacao->Nome();
}

void TLegContaBancaria::Assign(const TLegContaBancaria& o) {
    Banco.Assign(o.Banco);
    CodigoAgencia = o.CodigoAgencia;
    DigitoAgencia = o.DigitoAgencia;
    NumeroConta = o.NumeroConta;
    DigitoConta = o.DigitoConta;
    NomeCliente = o.NomeCliente;
}

void TLegPessoa::Assign(const TLegPessoa& o) {
    TipoInscricao = o.TipoInscricao;
    NumeroCPFCGC = o.NumeroCPFCGC;
    Nome = o.Nome;
    NomeFantasia = o.NomeFantasia;
    Endereco.Assign(o.Endereco);
    Fone = o.Fone;
    Email = o.Email;
    ContaBancaria.Assign(o.ContaBancaria);
}

// The base call must stay qualified: a plain Assign(o) would pick this same method and recurse
// without end.
void TLegCedente::Assign(const TLegCedente& o) {
    TLegPessoa::Assign(o);
    CodigoCedente = o.CodigoCedente;
    DigitoCodigoCedente = o.DigitoCodigoCedente;
    Convenio = o.Convenio;
}

// ---- TLegTitulo -----------------------------------------------------------------------

namespace {
// Never destroyed: titles that outlive the program's statics still point at it.
const std::string& LocalPagamentoPadrao() {
    static const std::string* t = new std::string("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    return *t;
}
}  // namespace

TLegTitulo::TLegTitulo() : LocalPagamento(TTextoPartilhado::Constante(LocalPagamentoPadrao())) {}

// Titles created with new, including those make_unique builds for TLegTituloList, take their
// memory from the pool. The two operators belong together: a block must go back through
// LiberarNoPool with the size it was taken with.
void* TLegTitulo::operator new(std::size_t n) { return AlocarDoPool<TLegTitulo>(n); }
void TLegTitulo::operator delete(void* p, std::size_t n) noexcept { LiberarNoPool<TLegTitulo>(p, n); }

std::string TLegTitulo::codigoBanco() const { return Codigo3(Cedente.ContaBancaria.Banco.GetCodigo()); }

std::string TLegTitulo::CalcularDigitoNossoNumero() {
    auto d = Despachar(codigoBanco(), "CalcularDigitoNossoNumero", "Os boletos para o banco %s não estão disponíveis",
                       "O cálculo do dígito do nosso número para o banco %s não está disponível");
    return d.operacao->DoTitulo(*this);
}

// The unit supplies the free field, and the code is then built from it with the bank, due date and
// value. It is rebuilt at each call, so changes to the title show up; the reference returned
// points into the title and must not outlive it. If the unit raises, codBar_ keeps its previous
// code.
TLegCobCodBar& TLegTitulo::GerarCodigoBarra() {
    const std::string codigo = codigoBanco();
    auto d = Despachar(codigo, "GetCampoLivreCodigoBarra", "Os boletos para o banco %s não estão disponíveis",
                       "A geração de código de barras para títulos do banco %s não está disponível");
    const std::string livre = d.operacao->DoTitulo(*this);
    codBar_.Codigo = MontarCodigoBarras(codigo, DataVencimento, ValorDocumento, livre);
    return codBar_;
}

std::string TLegTitulo::InstrucaoBanco() {
    auto d = Despachar(Cedente.ContaBancaria.Banco.GetCodigo(), "GetInstrucaoBanco",
                       "Os boletos para o banco %s não estão disponíveis", nullptr);
    // Instructions are optional: a bank whose unit lacks the operation gives an empty text, while
    // a bank without a unit raises.
    return d.operacao ? d.operacao->DoTitulo(*this) : std::string();
}

void TLegTitulo::PrepararBoleto(std::string& agenciaCodigo, std::string& nossoNumero, std::string& carteira,
                                std::string& especie) {
    // The outputs get their fallback values first, because a bank without a unit or without
    // FormatarBoleto is no error here: the caller then gets the title's own carteira and three
    // empty texts. Exceptions from the unit itself still pass through.
    agenciaCodigo.clear();
    nossoNumero.clear();
    carteira = Carteira;
    especie.clear();
    auto d = Despachar(codigoBanco(), "FormatarBoleto", nullptr, nullptr);
    if (d.operacao) d.operacao->Formatar(*this, agenciaCodigo, nossoNumero, carteira, especie);
}

std::string TLegTitulo::NossoNumeroFormatado() {
    std::string a, n, c, e;
    PrepararBoleto(a, n, c, e);
    return n;
}

// Regenerates the bar code before drawing, so it raises in the same cases as GerarCodigoBarra.
const TLegImagem& TLegTitulo::ImgCodigoBarra() { return GerarCodigoBarra().DesenharImagem(); }

// Copies field by field, so a field added to the title must be added here too, or copies made by
// TLegTituloList::Adicionar lose it. codBar_ isn't copied; GerarCodigoBarra fills it again on
// demand.
void TLegTitulo::Assign(const TLegTitulo& o) {
    OcorrenciaOriginal = o.OcorrenciaOriginal;
    DescricaoOcorrenciaOriginal = o.DescricaoOcorrenciaOriginal;
    TipoOcorrencia = o.TipoOcorrencia;
    MotivoRejeicaoComando = o.MotivoRejeicaoComando;
    DescricaoMotivoRejeicaoComando = o.DescricaoMotivoRejeicaoComando;
    Cedente.Assign(o.Cedente);
    Sacado.Assign(o.Sacado);
    LocalPagamento = o.LocalPagamento;
    SeuNumero = o.SeuNumero;
    NossoNumero = o.NossoNumero;
    NumeroDocumento = o.NumeroDocumento;
    Carteira = o.Carteira;
    Variacao = o.Variacao;
    AceiteDocumento = o.AceiteDocumento;
    EspecieDocumento = o.EspecieDocumento;
    DataProcessamento = o.DataProcessamento;
    DataDocumento = o.DataDocumento;
    DataVencimento = o.DataVencimento;
    DataOcorrencia = o.DataOcorrencia;
    DataCredito = o.DataCredito;
    DataAbatimento = o.DataAbatimento;
    DataDesconto = o.DataDesconto;
    DataMoraJuros = o.DataMoraJuros;
    DataProtesto = o.DataProtesto;
    DataNegativacao = o.DataNegativacao;
    DataBaixa = o.DataBaixa;
    ValorDocumento = o.ValorDocumento;
    ValorDespesaCobranca = o.ValorDespesaCobranca;
    ValorAbatimento = o.ValorAbatimento;
    ValorDesconto = o.ValorDesconto;
    TaxaMoraJuros = o.TaxaMoraJuros;
    ValorMoraJuros = o.ValorMoraJuros;
    TaxaMulta = o.TaxaMulta;
    ValorMulta = o.ValorMulta;
    ValorIOF = o.ValorIOF;
    ValorOutrasDespesas = o.ValorOutrasDespesas;
    ValorOutrosCreditos = o.ValorOutrosCreditos;
    ValorPago = o.ValorPago;
    ValorEmBranco = o.ValorEmBranco;
    Instrucoes = o.Instrucoes;
    EmissaoBoleto = o.EmissaoBoleto;
}

// Stores a copy of its own, so later changes to the caller's title don't reach the list.
void TLegTituloList::Adicionar(const TLegTitulo& titulo) {
    auto t = std::make_unique<TLegTitulo>();
    t->Assign(titulo);
    itens_.push_back(std::move(t));
}

// Takes the title over without copying; a null pointer is ignored, so the list holds no empty
// entries.
void TLegTituloList::Adicionar(std::unique_ptr<TLegTitulo> titulo) {
    if (titulo) itens_.push_back(std::move(titulo));
}

bool OcorrenciaLiquidacao(TTipoOcorrencia t) {
    switch (t) {
    case toRetornoLiquidado:
    case toRetornoLiquidadoEmCartorio:
    case toRetornoLiquidadoParcialmente:
    case toRetornoLiquidadoSaldoRestante:
    case toRetornoLiquidadoSemRegistro:
    case toRetornoLiquidadoPorConta: return true;
    default: return false;
    }
}

// ---- TLegCobranca ------------------------------------------------------------------------

bool TLegCobranca::GerarRemessa() { return GerarRemessa("GerarRemessa"); }

// Lets a caller ask before acting: an empty list, an unknown bank and a missing operation all give
// false instead of an exception. Like GerarRemessa, it goes by the first title's bank.
bool TLegCobranca::UnidadeOferece(const std::string& Operacao) const {
    if (Titulos.Count() == 0) return false;
    const std::string codigo = Codigo3(Titulos.Items(0).Cedente.ContaBancaria.Banco.GetCodigo());
    return Despachar(codigo, Operacao, nullptr, nullptr).operacao != nullptr;
}

bool TLegCobranca::GerarRemessa(const std::string& Operacao) {
    if (Titulos.Count() == 0)
        throw ELegCobranca("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
    // A test remittance stays one; any other movement, such as tmRetorno left by an earlier
    // LerRetorno, becomes a normal remittance.
    if (TipoMovimento != tmRemessa && TipoMovimento != tmRemessaTeste) TipoMovimento = tmRemessa;
    std::vector<std::string> linhas;
    // The first title's bank picks the unit that writes the whole file.
    const std::string codigo = Codigo3(Titulos.Items(0).Cedente.ContaBancaria.Banco.GetCodigo());
    auto d = Despachar(codigo, Operacao, kSemClasseArquivo,
                       "A geração de arquivo remessa para o banco %s não está disponível");
    // Finding the name isn't enough, since an operation may be of another kind:
    // "LerRetornoCNAB400" exists in a unit but has its Retorno set, not its Remessa.
    if (!d.operacao->Remessa) throw ELegCobranca(Substituir("A geração de arquivo remessa para o banco %s não está disponível", codigo));
    // When the unit returns false, nothing is written and any file already at NomeArquivo stays as
    // it was.
    if (!d.operacao->Remessa(*this, linhas)) return false;
    std::string texto;
    for (const auto& l : linhas) {
        // Units build their lines in UTF-8. Converting here makes an accented letter such as Ç a
        // single byte, which keeps the fixed columns in place in the file.
        texto += rtl::FromUtf8(l, rtl::TEncoding::Windows1252, rtl::Unmappable::Translit);
        texto += "\r\n";
    }
    // The file appears whole or not at all.
    rtl::WriteFileBytes(NomeArquivo, texto, true);
    return true;
}

bool TLegCobranca::LerRetorno() {
    // Cleared before anything is checked, so a failed reading never leaves the titles of an
    // earlier file behind.
    Titulos.Clear();
    if (!rtl::FileExists(NomeArquivo))
        throw ELegCobranca(Substituir("O arquivo %s não foi localizado", NomeArquivo));
    const std::string texto = rtl::ReadFileBytes(NomeArquivo);
    const std::vector<std::string_view> vistas = DividirLinhas(texto);
    const std::vector<std::string> linhas(vistas.begin(), vistas.end());
    // Too few lines gives false, not an exception, and leaves LayoutArquivo and TipoMovimento
    // untouched.
    if (linhas.size() < 3) return false;
    const std::string& h = linhas[0];
    std::string codigo;
    // The length of the first line alone picks the layout, and with it where the bank code is:
    // columns 43-45 for 150, 1-3 for 240 and 77-79 for 400.
    if (h.size() == 150) {
        LayoutArquivo = laCNAB150;
        if (h[1] != '2')
            throw ELegCobranca(NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB150");
        codigo = h.substr(42, 3);
    } else if (h.size() == 240) {
        LayoutArquivo = laCNAB240;
        codigo = h.substr(0, 3);
    } else if (h.size() == 400) {
        LayoutArquivo = laCNAB400;
        codigo = h.substr(76, 3);
    } else {
        // Set before raising, so a caller that catches the exception doesn't see the layout of an
        // earlier file.
        LayoutArquivo = laOutro;
        throw ELegCobranca(NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400");
    }
    TipoMovimento = tmRetorno;
    auto d = Despachar(codigo, "LerRetorno", kSemClasseArquivo,
                       "O processamento de arquivo retorno do banco %s não está disponível");
    const TRetornoEmLeitura leitura(linhas);
    d.operacao->Retorno(*this, linhas);
    // A settlement says what was paid: one whose value was blank refuses the
    // return, unless what was paid is there (the face value is then the
    // boleto's own).
    for (int i = 0; i < Titulos.Count(); ++i) {
        // The check runs once the unit has filled the list, so a refused return leaves its titles
        // in Titulos; the exception is what tells the caller not to use them.
        const TLegTitulo& t = Titulos.Items(i);
        ExigirValorLiquidacao(t.ValorEmBranco, OcorrenciaLiquidacao(t.TipoOcorrencia) && t.ValorPago == rtl::Currency());
    }
    return true;
}

}  // namespace quarv::legado
