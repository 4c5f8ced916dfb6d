/*
 * Fills the boleto report models from TImpBoleto objects and delivers the result to a preview
 * window, a spooler, a PDF file or an e-mail. Preparar turns the boleto list into an in-memory
 * dataset with one row per boleto and runs it through the model that configurar loads; Imprimir
 * and ExportarPDF start from its pages. ValorCampo is the shared lookup from field name to text,
 * used for the dataset rows and for the placeholders in an e-mail's subject and body. The logo
 * folder and the list must be set before Preparar runs, because it reads them at that moment.
 */
#include "payments/boleto/ImpressaoBoletoData.h"

#include "common/ContasIntegracao.h"
#include "common/Parametro.h"
#include "fiscal/dfe/FuncoesEmissao.h"
#include "platform/report/Picture.h"
#include "platform/db/DBClient.h"
#include "platform/net/Smtp.h"
#include "platform/os/Folders.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace quarv::impboleto {

namespace {

// The printout's fields in their order (the e-mail placeholders follow it).
const char* const kCampos[] = {"Banco",         "Cedente",           "EnderecoCedente",  "CnpjCedente",
                               "Vencimento",    "Valor",             "Emissao",          "DataProcessamento",
                               "AgenciaCodigoCedente", "NossoNumero", "NomeSacado",      "CpfCnpjSacado",
                               "NumeroDocumento", "EnderecoSacado",  "BairroSacado",     "CidadeSacado",
                               "UFSacado",      "CEPSacado",         "Mensagem",         "OrientacaoBanco",
                               "BancoComDigito", "LinhaDigitavel",   "LocalPagamento",   "Carteira",
                               "UsoDoBanco",    "EspecieDoc",        "Especie",          "Aceite",
                               "Instrucao",     "CodigoBarras",      "CodigoBanco",      "Agencia"};
// Answered too, though not fields of the list.
const char* const kExtras[] = {"NomeSacadorAvalista", "CpfCnpjSacadorAvalista", "QrCodePIX"};

// The break goes between lines and not after the last one, so an empty list gives an empty string
// and a one-line list gives just that line.
std::string Texto(const rtl::TStringList& l) {
    std::string r;
    for (int i = 0; i < l.Count(); ++i) {
        if (i) r += "\r\n";
        r += l[i];
    }
    return r;
}

// A picture the renderer draws (JPEG, as the banks' logos come, or PNG).
bool Logotipo(const std::string& caminho) {
    if (!rtl::FileExists(caminho)) return false;
    // The format is judged from the file's bytes, so a file with a picture's extension but other
    // content is refused.
    const report::TPictureFormat f = report::PictureInfo(rtl::ReadFileBytes(caminho));
    return f == report::TPictureFormat::Jpeg || f == report::TPictureFormat::Png;
}

// Each ";" that is not the last character becomes a line break.
// A date as the boleto prints it; a date not given (0) prints nothing.
std::string DataImpressa(rtl::TDateTime d) { return d == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy", d); }

std::string QuebrarLinhas(std::string t) {
    // Writing the bound as i + 1 < size keeps an empty string out of the loop, where size - 1
    // would wrap around. "a;b;" becomes "a", a line break and "b;".
    for (size_t i = 0; i + 1 < t.size(); ++i)
        if (t[i] == ';') t[i] = '\n';
    return t;
}

}  // namespace

TImpressaoBoleto::TImpressaoBoleto() = default;
TImpressaoBoleto::~TImpressaoBoleto() = default;

// Clearing first makes a second call replace the earlier list instead of adding to it.
void TImpressaoBoleto::SetBoletos(const TImpBoletoList& lista) {
    boletos_.Clear();
    for (int i = 0; i < lista.Count(); ++i) boletos_.Add(lista.Items(i));
}

void TImpressaoBoleto::SetPathLogos(const std::string& pasta) { pathLogos_ = pasta; }

std::string TImpressaoBoleto::ArquivoLogo(const std::string& codigoBanco, const std::string& agencia) const {
    // Codes are brought to exactly three characters: "1" is padded to "001", and a longer code
    // keeps its first three.
    const std::string codigo = rtl::LeftStr(PreencherEsquerda(codigoBanco, 3, '0'), 3);
    const std::string pasta = rtl::ToNativePath(pathLogos_);
    // "<bank>.<agency>" before "<bank>", each a ".jpg", a ".jpeg" or a
    // ".png", the name in any case ("748.JPG").
    const std::vector<std::string> arquivos = rtl::FindFiles(pasta, "*");
    // The loop nesting sets the precedence: base name first, then extension, then the folder's
    // listing order. For bank 748 and agency 0101, "748.0101.png" is therefore chosen before
    // "748.jpg".
    for (const std::string& base : {codigo + "." + agencia, codigo})
        for (const char* extensao : {".jpg", ".jpeg", ".png"})
            for (const std::string& nome : arquivos)
                if (rtl::LowerCase(nome) == rtl::LowerCase(base) + extensao) {
                    const std::string c = rtl::PathCombine(pasta, nome);
                    // A file with the right name that is not a drawable picture does not end the
                    // search; the next candidate is tried.
                    if (Logotipo(c)) return c;
                }
    return {};
}

// The name is lowered before comparing, so callers may use any case, but the literals below must
// stay in lower case to match. An unknown name yields an empty string, so a name added to kCampos
// without a branch here prints blank and raises no error.
std::string TImpressaoBoleto::ValorCampo(const TImpBoleto& b, const std::string& campo) {
    const TDadosGerados& g = b.DadosGerados();
    const std::string c = rtl::LowerCase(campo);
    if (c == "banco") return g.NomeBanco;
    if (c == "cedente") return b.Cedente.Nome;
    if (c == "enderecocedente") return b.Cedente.Endereco;
    if (c == "cnpjcedente") return b.Cedente.Cnpj;
    if (c == "vencimento") return DataImpressa(b.Vencimento);
    // The amount has two decimals and grouped thousands. Zero is still printed as an amount,
    // unlike a zero date, which prints nothing.
    if (c == "valor") return rtl::FormatCurr(",0.00", b.Valor);
    if (c == "emissao") return DataImpressa(b.DataDocumento);
    if (c == "dataprocessamento") return DataImpressa(b.DataProcessamento);
    if (c == "agenciacodigocedente") return g.AgenciaCodigoCedente;
    if (c == "nossonumero") return g.NumeroBancario;
    if (c == "nomesacado") return b.Sacado.Nome;
    if (c == "cpfcnpjsacado") return b.Sacado.CNPJ_CPF;
    if (c == "numerodocumento") return b.Documento;
    if (c == "enderecosacado") return b.Sacado.Endereco;
    if (c == "bairrosacado") return b.Sacado.Bairro;
    if (c == "cidadesacado") return b.Sacado.Cidade;
    if (c == "ufsacado") return b.Sacado.Estado;
    if (c == "cepsacado") return b.Sacado.Cep;
    if (c == "mensagem") return Texto(b.Mensagem);
    if (c == "orientacaobanco") return Texto(b.OrientacoesBanco);
    if (c == "bancocomdigito") return g.CodigoBancoComDigito;
    if (c == "linhadigitavel") return g.LinhaDigitavel;
    if (c == "localpagamento") return b.LocalPagamento;
    // The variation is appended after a slash only when there is one: "17" with "019" prints
    // "17/019", and without a variation just "17".
    if (c == "carteira") return b.Variacao.empty() ? g.CarteiraImpressa : g.CarteiraImpressa + "/" + b.Variacao;
    if (c == "usodobanco") return b.UsoDoBanco;
    if (c == "especiedoc") return b.EspecieDoc;
    if (c == "especie") return b.Especie;
    if (c == "aceite") return b.Aceite;
    if (c == "instrucao") return Texto(b.Instrucoes);
    if (c == "codigobarras") return g.CodigoBarras;
    if (c == "codigobanco") return b.Cedente.CodigoBanco;
    if (c == "agencia") return b.Cedente.Agencia;
    if (c == "nomesacadoravalista") return b.SacadorAvalista.Nome;
    if (c == "cpfcnpjsacadoravalista") return b.SacadorAvalista.CNPJ_CPF;
    if (c == "qrcodepix") return b.QrCodePIX;
    return {};
}

void TImpressaoBoleto::configurar(report::TReport& r, int tipo) {
    // This check has to come first, because the choice below would treat any value other than 0 as
    // the carnê model.
    if (tipo != 0 && tipo != 1) throw EImpBoleto("Tipo inválido");
    r.LoadFromString(tipo == 0 ? ModeloBoleto() : ModeloBoletoCarne());
    r.SetVariable("PathLogos", rtl::Variant(rtl::ToNativePath(pathLogos_)));
    // Functions the model can call, matched by name in any case and by exact argument count;
    // nullopt tells the report that the call is not handled here. The lambda captures this, so the
    // report must not outlive the object; Preparar keeps it as a local.
    r.AddUserFunction([this](const std::string& nome, const std::vector<rtl::Variant>& a) -> std::optional<rtl::Variant> {
        const std::string n = rtl::UpperCase(nome);
        if (n == "FILEEXISTS" && a.size() == 1) return rtl::Variant(rtl::FileExists(a[0].AsString()));
        if (n == "LOGOBANCO" && a.size() == 2) return rtl::Variant(ArquivoLogo(a[0].AsString(), a[1].AsString()));
        if (n == "QUEBRARLINHAS" && a.size() == 1) return rtl::Variant(QuebrarLinhas(a[0].AsString()));
        return std::nullopt;
    });
}

report::TPreparedReport TImpressaoBoleto::Preparar(int tipo) {
    report::TReport r;
    configurar(r, tipo);
    db::TClientDataSet dados;
    for (const char* c : kCampos) {
        // Dates and the amount get typed columns and the rest are text. The filling loop further
        // down makes the same split, so a change to a column's type has to be made in both places.
        const std::string n = c;
        if (n == "Vencimento" || n == "Emissao" || n == "DataProcessamento")
            dados.AddField(n, db::TFieldType::ftDate);
        else if (n == "Valor")
            dados.AddField(n, db::TFieldType::ftCurrency);
        else
            dados.AddField(n, db::TFieldType::ftMemo);
    }
    for (const char* c : kExtras) dados.AddField(c, db::TFieldType::ftMemo);
    dados.AddField("Separador", db::TFieldType::ftString, 1);
    // The columns must all be declared before the dataset is created, and rows can be appended
    // only afterwards.
    dados.CreateDataSet();
    for (int i = 0; i < boletos_.Count(); ++i) {
        const TImpBoleto& b = *boletos_.Items(i);
        dados.Append();
        for (const char* c : kCampos) {
            const std::string n = c;
            db::TField* f = dados.FieldByName(n);
            // A date the boleto lacks stays empty: its box prints blank.
            auto data = [f](rtl::TDateTime d) {
                if (d != 0) f->SetAsDateTime(d);
            };
            if (n == "Vencimento") data(b.Vencimento);
            else if (n == "Emissao") data(b.DataDocumento);
            else if (n == "DataProcessamento") data(b.DataProcessamento);
            else if (n == "Valor") f->SetAsCurrency(b.Valor);
            else f->SetAsString(ValorCampo(b, n));
        }
        for (const char* c : kExtras) dados.FieldByName(c)->SetAsString(ValorCampo(b, c));
        // Marks every third row with "N" and the others with "S": rows 0 and 1 get "S", row 2 gets
        // "N", then 3 and 4 "S", 5 "N".
        dados.FieldByName("Separador")->SetAsString(i % 3 != 2 ? "S" : "N");
        dados.Post();
    }
    // Appending leaves the cursor on the last row, so it is moved back to the start before the
    // report reads the data.
    dados.First();
    // The report receives only the dataset's address, so dados has to stay alive until Prepare has
    // returned the finished pages.
    r.SetDataSet("frxDados", &dados);
    return r.Prepare();
}

void TImpressaoBoleto::Imprimir(int tipo, bool preview) {
    // The pages are built before the preview choice, so an invalid tipo throws before a window
    // opens or a job starts. They are held by shared_ptr because the preview form takes a share of
    // them.
    auto paginas = std::make_shared<report::TPreparedReport>(Preparar(tipo));
    if (preview) {
        auto* f = ui::New<report::TFormVisualizaRelatorio>(nullptr, paginas);
        f->Spooler = Spooler;
        // The call blocks until the window is closed, which is why the form can be deleted right
        // after it.
        f->ShowModal();
        delete f;
        return;
    }
    report::TPrintJob job;
    job.Title = tipo == 0 ? "Boleto" : "Boleto carnê";
    // A spooler set on the object takes precedence; with none set, the default one is used.
    report::PrintReport(*paginas, job, Spooler ? *Spooler : report::DefaultSpooler());
}

void TImpressaoBoleto::ExportarPDF(int tipo, const std::string& arquivo) {
    report::SavePdf(Preparar(tipo), arquivo, {tipo == 0 ? "Boleto" : "Boleto carnê", "", "", "", "", "", ""});
}

void ImprimirBoletos(const TImpBoletoList& lista, int tipo, const std::string& pathLogos, bool preview) {
    TImpressaoBoleto m;
    // An empty path leaves the object's initial logo folder in place instead of overwriting it.
    if (!pathLogos.empty()) m.SetPathLogos(pathLogos);
    for (int i = 0; i < lista.Count(); ++i) m.Boletos().Add(lista.Items(i));
    m.Imprimir(tipo, preview);
}

// Replaces %Name% markers with the boleto's values, in the same format as ValorCampo gives. The
// names in kExtras are not covered, so a marker such as %QrCodePIX% stays in the text as written.
std::string SubstituirMarcadoresBoleto(const std::string& texto, const TImpBoleto& b) {
    auto trocar = [](std::string s, const std::string& de, const std::string& para) {
        return rtl::StringReplace(s, de, para, rtl::rfReplaceAll);
    };
    std::string r = texto;
    r = trocar(r, "%Vencimento%", DataImpressa(b.Vencimento));
    // This marker needs its own line because DataDocumento is not in kCampos; the same date is
    // also reachable there as %Emissao%.
    r = trocar(r, "%DataDocumento%", DataImpressa(b.DataDocumento));
    r = trocar(r, "%DataProcessamento%", DataImpressa(b.DataProcessamento));
    for (const char* c : kCampos) r = trocar(r, std::string("%") + c + "%", TImpressaoBoleto::ValorCampo(b, c));
    return r;
}

// Takes the account, subject and body from the stored settings and leaves the work, and the return
// value, to the overload below.
bool EnviarBoletoEmail(TImpBoleto& b, const std::string& destinatario, const std::string& pathLogos,
                       const std::vector<std::string>& outros) {
    TContaEmail* conta = GetContasEmail(1);
    TParametros& p = Parametros();
    return EnviarBoletoEmail(b, destinatario, pathLogos, outros, *conta, p.GetTituloEmailBoleto(),
                             p.GetCorpoEmailBoleto());
}

namespace {

// Copies only what lies outside angle brackets: "<b>Oi</b>" gives "Oi".
std::string SemTags(const std::string& html) {
    std::string r;
    bool tag = false;
    for (char c : html) {
        if (c == '<') tag = true;
        else if (c == '>') tag = false;
        else if (!tag) r += c;
    }
    return r;
}

}  // namespace

// Returns false when the user declines the confirmation or gives no password, and true once Enviar
// has returned. The PDF is created before the question is asked, so a failed export stops the
// process before the user sees it.
bool EnviarBoletoEmail(TImpBoleto& b, const std::string& destinatario, const std::string& pathLogos,
                       const std::vector<std::string>& outros, const TContaEmail& conta, const std::string& assunto,
                       const std::string& corpo) {
    TImpressaoBoleto m;
    m.SetPathLogos(pathLogos);
    m.Boletos().Add(&b);
    // The PDF is made in a private folder (owner only) and removed with it.
    const bool pastaPropria = m.PastaPDF.empty();
    const std::string pasta = pastaPropria ? os::PrivateTempFolder("boleto") : m.PastaPDF;
    // The destructor runs on every way out, including the early returns and exceptions. The folder
    // is deleted only if it was created here; in a configured PastaPDF just this one file is
    // removed and the rest stays.
    struct Limpar {
        std::string pasta, arquivo;
        bool propria;
        ~Limpar() {
            if (!arquivo.empty()) rtl::DeleteFile(arquivo);
            if (propria) rtl::DeleteTree(pasta);
        }
    } limpar{pasta, {}, pastaPropria};
    if (!pastaPropria) rtl::ForceDirectories(pasta);
    // Keeping only the digits leaves out separators that could not stand in a file name:
    // "12/345-6" gives "Boleto_123456.pdf".
    std::string nome = "Boleto_" + rtl::SomenteNumeros(b.NossoNumero) + ".pdf";
    const std::string arquivo = rtl::PathCombine(pasta, nome);
    // Set before the export, so that a file left half written by a failure is removed too.
    limpar.arquivo = arquivo;
    m.ExportarPDF(0, arquivo);

    std::string confirmacao = "Destinatários do e-mail:\r\r" + destinatario;
    for (const auto& o : outros) confirmacao += "\r" + o;
    confirmacao += "\r\rConfirma o envio?";
    if (ui::MessageDlg(confirmacao, ui::mtConfirmation, ui::mbYesNo) != ui::mrYes) return false;
    std::string senha = conta.SenhaSMTP;
    // The user is asked only when the account has no stored password. What is typed stays in this
    // local copy, so the next sending asks again.
    if (senha.empty()) {
        if (!ui::PasswordQuery("Enviar e-mail", "Senha do SMTP", senha) || senha.empty()) return false;
    }
    net::TConfiguracaoSmtp cfg;
    cfg.Host = conta.ServidorSMTP;
    cfg.Porta = conta.PortaSMTP;
    cfg.Usuario = conta.NomeUsuarioSMTP;
    cfg.Senha = senha;
    cfg.Seguranca = net::SegurancaSmtp(conta.UsarSSL, conta.UsarTLS);
    // A timeout of zero or less counts as not configured and becomes 60000 ms.
    cfg.TimeoutMs = conta.Timeout > 0 ? conta.Timeout : 60000;
    net::TMensagemEmail msg;
    msg.De = conta.Email;
    msg.NomeDe = conta.Nome;
    msg.Para.push_back(destinatario);
    for (const auto& o : outros) msg.Copia.push_back(o);
    msg.ResponderPara = net::SepararEnderecos(conta.ReplyTo);
    msg.Assunto = SubstituirMarcadoresBoleto(assunto, b);
    const std::string texto = SubstituirMarcadoresBoleto(corpo, b);
    // A body with markup goes as HTML with its plain text beside it.
    const std::string plano = SemTags(texto);
    msg.Corpo = plano;
    // The HTML part is added only if removing tags changed something, so a body without markup
    // goes as plain text alone.
    if (plano != texto) msg.CorpoHtml = texto;
    // The message holds the whole PDF before the file goes.
    msg.AnexarArquivo(arquivo, nome);
    // Applies to the attachment just added, so it must follow AnexarArquivo directly.
    msg.Anexos.back().ContentType = "application/pdf";
    net::TSmtpClient(cfg).Enviar(msg);
    return true;
}

}  // namespace quarv::impboleto
