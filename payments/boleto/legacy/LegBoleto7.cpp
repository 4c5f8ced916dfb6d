/*
 * Fills the printed form of a title and lays it out as pages. CriarBoleto gives the title a new
 * form, PrepararBoleto writes the texts into its Campos map, and Preparar passes that map to the
 * report as variables and appends the result to the caller's pages. A title list does this for its
 * titles in order and skips those that give no form. Filling has to come before Preparar, because
 * the report sees just what Campos holds at that moment.
 */
#include "payments/boleto/legacy/LegBoleto7.h"

#include "payments/boleto/legacy/LegCobranca.h"
#include "platform/report/Report.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::legado {

TBoleto::TBoleto() : relatorio_(std::make_unique<report::TReport>()) {
    relatorio_->LoadFromString(ModeloLegBoleto());
    relatorio_->SetOnBeforePrint(LocalDePagamentoPrint);
}

// Defaulted here because unique_ptr needs the full TReport type to delete it, and the header just
// declares that type.
TBoleto::~TBoleto() = default;

std::string TBoleto::Valor(const std::string& campo) const {
    // Uses find because operator[] would insert a missing name and cannot be called in a const
    // method. An unknown name therefore reads the same as an empty field.
    auto it = Campos.find(campo);
    return it == Campos.end() ? std::string() : it->second;
}

void TBoleto::LocalDePagamentoPrint(report::TBeforePrintItem& item) {
    if (!item.Primitive || !item.Name.starts_with("txtLocalPagamento")) return;
    // Looks for '\r' alone, so a text broken with just '\n' keeps 8 points.
    item.Primitive->Font.Size = item.Primitive->Text.find('\r') != std::string::npos ? 6 : 8;
}

void TBoleto::Preparar(report::TPreparedReport& into) {
    relatorio_->ClearParameters();
    for (const auto& [nome, valor] : Campos) relatorio_->SetVariable(nome, rtl::Variant(valor));
    relatorio_->PrepareInto(into, false);
}

TBoletoDoTitulo::TBoletoDoTitulo() = default;
TBoletoDoTitulo::~TBoletoDoTitulo() = default;
// The source's form is not taken over: a unique_ptr cannot be copied, and two titles must not own
// one form.
TBoletoDoTitulo::TBoletoDoTitulo(const TBoletoDoTitulo&) {}
// Keeps the form this object already had, so a pointer from an earlier Criar stays valid after the
// assignment.
TBoletoDoTitulo& TBoletoDoTitulo::operator=(const TBoletoDoTitulo&) { return *this; }

TBoleto& TBoletoDoTitulo::Criar() {
    // Destroys the previous form, so pointers and references to it from earlier calls end here.
    boleto_ = std::make_unique<TBoleto>();
    return *boleto_;
}

namespace {

std::string DataBR(rtl::TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy", d); }
std::string Reais(rtl::Currency v) { return rtl::FormatCurr("R$ #,##0.00", v); }

// The instruction lines of the form: protest, negativation, rebate,
// discount and interest, then the title's own lines.
std::vector<std::string> LinhasDeInstrucao(const TLegTitulo& t) {
    std::vector<std::string> l;
    // A date of 0, or an amount equal to a default Currency, means not given and yields no line.
    if (t.DataProtesto != 0) l.push_back("Protestar em " + DataBR(t.DataProtesto));
    if (t.DataNegativacao != 0) l.push_back("Negativar em " + DataBR(t.DataNegativacao));
    // Without a date of its own the rebate runs until the due date: 10,00 on a title due
    // 20/05/2024 gives "Conceder abatimento de R$ 10,00 para pagamento até 20/05/2024".
    if (t.ValorAbatimento != rtl::Currency())
        l.push_back("Conceder abatimento de " + Reais(t.ValorAbatimento) + " para pagamento até " +
                    DataBR(t.DataAbatimento != 0 ? t.DataAbatimento : t.DataVencimento));
    if (t.ValorDesconto != rtl::Currency()) {
        std::string s = "Conceder desconto de " + Reais(t.ValorDesconto) + " por dia de antecipação";
        if (t.DataDesconto != 0) s += " para pagamento até " + DataBR(t.DataDesconto);
        l.push_back(s);
    }
    if (t.ValorMoraJuros != rtl::Currency()) {
        std::string s = "Cobrar juros de " + Reais(t.ValorMoraJuros) + " por dia de atraso";
        if (t.DataMoraJuros != 0) s += " para pagamento a partir de " + DataBR(t.DataMoraJuros);
        l.push_back(s);
    }
    for (int i = 0; i < t.Instrucoes.Count(); ++i) l.push_back(t.Instrucoes[i]);
    return l;
}

std::string DocumentoSacado(const TLegPessoa& s) {
    // 12345678909 comes out as "CPF: 123.456.789-09"; a type that is neither person nor company
    // keeps its number without mask or prefix.
    switch (s.TipoInscricao) {
    case tiPessoaFisica: return "CPF: " + AplicarMascara("!000\\.000\\.000\\-00;0; ", s.NumeroCPFCGC);
    case tiPessoaJuridica: return "CNPJ: " + AplicarMascara("!00\\.000\\.000\\/0000\\-00;0; ", s.NumeroCPFCGC);
    default: return s.NumeroCPFCGC;
    }
}

}  // namespace

TBoleto* TLegTitulo::CriarBoleto() {
    if (TipoDocumento == tdCarne) return nullptr;
    // The title owns the form returned here, and the next CriarBoleto on the same title replaces
    // it.
    TBoleto& b = boleto_.Criar();
    PrepararBoleto(&b, nullptr);
    return &b;
}

void TLegTitulo::PrepararBoleto(TBoleto* boleto, report::TReport* carne) {
    const std::string titulo = "Cobrança - " + Cedente.ContaBancaria.Banco.Nome() + " - Sacado: " + Sacado.Nome;
    // A carnê title gets no field texts: the caller's report, if given, receives the title, and a
    // form passed along stays untouched.
    if (TipoDocumento == tdCarne) {
        if (carne) carne->SetTitle(titulo);
        return;
    }
    if (!boleto) return;
    std::string agenciaCodigo, nossoNumero, carteira, especie;
    // Runs before the first field is written, so an exception here leaves the form's texts as they
    // were.
    PrepararBoleto(agenciaCodigo, nossoNumero, carteira, especie);
    std::string instrucoes;
    for (const std::string& l : LinhasDeInstrucao(*this)) instrucoes += (instrucoes.empty() ? "" : "\n") + l;
    boleto->Relatorio().SetTitle(titulo);
    const TLegBanco& banco = Cedente.ContaBancaria.Banco;
    const TLegEndereco& e = Sacado.Endereco;
    const std::string hoje = DataBR(rtl::Date());
    for (const std::string s : {"", "2", "3"}) {
        auto& c = boleto->Campos;
        c["txtNomeBanco" + s] = banco.Nome();
        c["txtCodigoBanco" + s] = banco.GetCodigo() + "-" + banco.Digito();
        c["txtLocalPagamento" + s] = rtl::AnsiUpperCase(LocalPagamento.Texto());
        c["txtDataVencimento" + s] = DataBR(DataVencimento);
        c["txtNomeCedente" + s] = rtl::AnsiUpperCase(Cedente.Nome);
        c["txtAgenciaCodigoCedente" + s] = agenciaCodigo;
        c["txtDataDocumento" + s] = DataBR(DataDocumento);
        c["txtNumeroDocumento" + s] = NumeroDocumento;
        c["txtEspecieDocumento" + s] = especie;
        c["txtAceite" + s] = AceiteDocumento == adSim ? "S" : "N";
        c["txtDataProcessamento" + s] = hoje;
        c["txtNossoNumero" + s] = nossoNumero;
        c["txtUsoBanco" + s] = "";
        c["txtCarteira" + s] = carteira;
        c["txtEspecieMoeda" + s] = "R$";
        c["txtQuantidadeMoeda" + s] = "";
        c["txtValorMoeda" + s] = "";
        c["txtValorDocumento" + s] = rtl::FormatCurr("#,##0.00", ValorDocumento);
        c["txtInstrucoes" + s] = instrucoes;
        // The first copy's name ends in 1 here, while its other fields have no suffix.
        c["qrInstrucaoBanco" + std::string(s.empty() ? "1" : s)] = InstrucaoBanco();
        // Written as empty text at each filling, so that the report gets a variable for them and
        // an earlier value does not stay.
        for (const char* vazio : {"txtValorDescontoAbatimento", "txtValorDescontoAbatimentoB", "txtValorMoraMulta",
                                  "txtValorMoraMultaB", "txtValorCobrado"})
            c[vazio + s] = "";
        c["txtSacadoNome" + s] = rtl::AnsiUpperCase(Sacado.Nome);
        c["txtSacadoCPFCGC" + s] = DocumentoSacado(Sacado);
        c["txtSacadoRuaNumeroComplemento" + s] = rtl::AnsiUpperCase(e.Rua + ", " + e.Numero + "   " + e.Complemento);
        c["txtSacadoCEPBairroCidadeEstado" + s] = rtl::AnsiUpperCase(AplicarMascara("00000-000;0; ", e.GetCEP()) + "    " +
                                                                 e.Bairro + "    " + e.Cidade + "    " + e.GetEstado());
        c["txtCodigoBaixa" + s] = nossoNumero;
    }
    // The digitable line and the bar code digits come from this one object, so the two agree on
    // the page.
    TLegCobCodBar& cb = GerarCodigoBarra();
    boleto->Campos["txtLinhaDigitavel3"] = cb.LinhaDigitavel();
    cb.DesenharImagem();
    boleto->Campos["imgCodigoBarras3"] = cb.Codigo;
}

void TLegTituloList::AdicionarRelatorios(report::TPreparedReport& composto) {
    for (int i = 0; i < Count(); ++i)
        if (TBoleto* b = Items(i).CriarBoleto()) b->Preparar(composto);
}

report::TPreparedReport TLegTituloList::Relatorio() {
    report::TPreparedReport r;
    r.Title = "Boletos";
    AdicionarRelatorios(r);
    return r;
}

}  // namespace quarv::legado
