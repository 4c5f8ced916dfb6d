/*
 * Exchanges one-line text files with a card client and turns its fixed-column answer into
 * key/value fields. A sale goes from CRT to Executar, which writes the request, waits for the
 * status and answer files, saves the answer to a backup and confirms it. TransformarResposta then
 * builds the reply from that backup, because the answer file is deleted by then; hora_ and
 * fpIDSeq, set in Executar, carry the run's time and number over to it. The escaped reply class
 * finally reads the fields back into properties.
 */
#include "payments/tef/providers/Banese.h"

#include "payments/tef/TEFD.h"
#include "payments/tef/providers/ProvedoresTXT.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef {

namespace {

// Decodes from Windows-1252, so callers work in UTF-8. An empty file gives an empty string, which
// Executar then treats as a refusal, since its columns 19-20 cannot hold "00".
std::string PrimeiraLinha(const std::string& arquivo) {
    const std::vector<std::string> l = LinhasDoTexto(rtl::ToUtf8(rtl::ReadFileBytes(arquivo), rtl::TEncoding::Windows1252));
    return l.empty() ? std::string() : l.front();
}

void GravarLinha(const std::string& arquivo, const std::string& linha) {
    rtl::WriteFileBytes(arquivo, rtl::FromUtf8(linha + "\r\n", rtl::TEncoding::Windows1252), true);
}

}  // namespace

// ---- The escaped reply ---------------------------------------------------

void TREZoTEFDRespEscapada::GravaInformacao(int Identificacao, const std::string& Informacao) {
    // The binary form escapes the text, so a receipt joined with CR LF stays in one field;
    // LerCampo undoes this with AsBinary and splits the lines again.
    rtl::TREZoInformacao i;
    i.SetAsBinary(Informacao);
    conteudo_.GravaInformacao(Identificacao, 0, i);
}

// Looks at the field number only, so if a number comes in several sequences the last one read
// stays. Returning false passes the field on to ProcessarTipoInterno; 141 and 142 are not taken
// here because LerParcelas fetches them by sequence.
bool TREZoTEFDRespEscapada::LerCampo(const TREZoTEFLinha& linha) {
    const rtl::TREZoInformacao& v = linha.Informacao();
    switch (linha.Identificacao()) {
    case 100: ModalidadePagto = v.AsBinary(); break;
    case 101: ModalidadePagtoExtenso = v.AsBinary(); break;
    case 102: ModalidadePagtoDescrita = v.AsBinary(); break;
    case 105:
        DataHoraTransacaoComprovante = v.AsTimeStampSQL();
        DataHoraTransacaoHost = DataHoraTransacaoComprovante;
        break;
    case 120: Autenticacao = v.AsBinary(); break;
    case 121: ImagemComprovante1aVia = LinhasDoTexto(v.AsBinary()); break;
    case 122: ImagemComprovante2aVia = LinhasDoTexto(v.AsBinary()); break;
    case 130:
        Saque = v.AsFloat();
        // Added to the total, not assigned, which is why ConteudoToProperty sets ValorTotal to
        // zero before it reads the fields.
        ValorTotal += Saque;
        break;
    case 131: Instituicao = v.AsBinary(); break;
    case 133: CodigoAutorizacaoTransacao = v.AsString(); break;
    case 134: NSU = v.AsString(); break;
    case 501: TipoPessoa = v.AsInteger() == 0 ? 'J' : 'F'; break;
    case 502: DocumentoPessoa = v.AsBinary(); break;
    // Passed through LimiteParcelas because this count, which comes from the reply's text, sets
    // how many turns the loop in LerParcelas makes.
    case 505: QtdParcelas = LimiteParcelas(v.AsInteger()); break;
    case 506: DataPreDatado = v.AsDate(); break;
    case 527: DataVencimento = v.AsDate(); break;
    case 613:
        CMC7 = v.AsBinary();
        // Positions count from 1: the cheque number is characters 21 to 26 of the CMC7.
        Cheque = rtl::Copy(CMC7, 21, 6);
        break;
    case 626: Banco = v.AsBinary(); break;
    case 627: Agencia = v.AsBinary(); break;
    case 628: AgenciaDC = v.AsBinary(); break;
    case 629: Conta = v.AsBinary(); break;
    case 630: ContaDC = v.AsBinary(); break;
    default: return false;
    }
    return true;
}

// Must run after the fields are read, since QtdParcelas comes from field 505. With a count of 3 it
// reads sequences 1, 2 and 3 of both fields; with 0 the list is left empty.
void TREZoTEFDRespEscapada::LerParcelas() {
    Parcelas.clear();
    for (int i = 1; i <= QtdParcelas; ++i) {
        TREZoTEFRespParcela p;
        p.Vencimento = conteudo_.LeInformacao(141, i).AsDate();
        p.Valor = conteudo_.LeInformacao(142, i).AsFloat();
        Parcelas.push_back(std::move(p));
    }
}

void TREZoTEFDRespEscapada::ConteudoToProperty() {
    ValorTotal = 0;
    // CompletarComprovantes appends to the second copy, so without this clearing a second reading
    // of a reply that has no field 122 would make the receipt grow.
    ImagemComprovante1aVia.clear();
    ImagemComprovante2aVia.clear();
    TREZoTEFLinha linha;
    for (const std::string& texto : conteudo_.Conteudo()) {
        linha.SetLinha(texto);
        // The order gives the subclass first choice: a number taken by LerCampoProprio never
        // reaches the shared switch, and only what both refuse goes to ProcessarTipoInterno.
        if (!LerCampoProprio(linha) && !LerCampo(linha)) ProcessarTipoInterno(linha);
    }
    CompletarComprovantes();
    LerParcelas();
}

void TREZoTEFDRespEscapada::CompletarComprovantes() {
    // The first copy is added after whatever field 122 brought. With 3 lines in 121 and none in
    // 122, both copies hold the same 3 lines; with 2 lines in 122 the second copy holds 5, while
    // QtdLinhasComprovante is 3 in both cases.
    ImagemComprovante2aVia.insert(ImagemComprovante2aVia.end(), ImagemComprovante1aVia.begin(),
                                  ImagemComprovante1aVia.end());
    QtdLinhasComprovante = static_cast<int>(ImagemComprovante1aVia.size());
}

// Takes over only 899-130, the operator text that TransformarResposta writes; the other internal
// fields still need the base class to read them.
void TREZoTEFDRespEscapada::ProcessarTipoInterno(const TREZoTEFLinha& ALinha) {
    if (ALinha.Identificacao() == 899 && ALinha.Sequencia() == 130)
        TextoEspecialOperador = ALinha.Informacao().AsString();
    else
        TREZoTEFDResp::ProcessarTipoInterno(ALinha);
}

// ---- The provider ----------------------------------------------------------

TREZoTEFDBanese::TREZoTEFDBanese(TREZoTEFD& AOwner) : TREZoTEFDClasseCliente(AOwner) {
    SetTipo(gpBanese);
    SetName("Banese", "TREZoTEFDBanese");
    DefinirArquivosTEF(*this, "C:\\bcard\\req\\pergunta.txt", "C:\\bcard\\resp\\resposta.txt",
                       "C:\\bcard\\resp\\status.txt", "C:\\bcard\\req\\pergunta.tmp", "");
    SetResp(std::make_unique<TREZoTEFDRespBanese>());
}

// Keeping only the digits removes the decimal separator, whichever it is, and leaves the amount in
// cents: 12.34 becomes "1234", then "000000001234", and the line is "SP0001TTTTC000000001234".
std::string TREZoTEFDBanese::LinhaVenda(double Valor) {
    std::string valor = rtl::FormatFloat("0.00", Valor);
    valor = rtl::SomenteNumeros(valor);
    if (valor.size() < 12) valor.insert(0, 12 - valor.size(), '0');
    return "SP0001TTTTC" + valor;
}

std::vector<std::string> TREZoTEFDBanese::LinhasComprovante(const std::string& arquivo) {
    std::vector<std::string> r;
    const std::string linha = PrimeiraLinha(arquivo);
    // Steps through columns 25, 65, 105 and so on while the column exists. A line of 104
    // characters gives two full receipt lines; one of 105 gives a third with a single character. A
    // line shorter than 25 gives none.
    for (int inicio = 25; inicio <= rtl::Length(linha); inicio += 40) r.push_back(rtl::Copy(linha, inicio, 40));
    return r;
}

// There are three outcomes: true once the answer is saved and, except for 'M', confirmed; false
// when the client refuses, after its message is shown; an exception when a file cannot be renamed
// or does not arrive. The command letter only selects the backup file and whether to confirm.
bool TREZoTEFDBanese::Executar(const std::string& linha, char comando) {
    if (aguardandoResposta_) throw EREZoTEFDErro("Requisição anterior não concluida");
    // Leftovers from an earlier run must go first, or an old status or answer file would end the
    // waits below at once and be read as the reply to this request.
    ApagarArquivoTEF(ArqTemp());
    ApagarArquivoTEF(ArqReq());
    ApagarArquivoTEF(ArqSTS());
    ApagarArquivoTEF(ArqResp());
    GravaLog(Name() + " Executar: " + linha);
    // Errors are swallowed because this also runs inside the catch below, where a failed deletion
    // would otherwise replace the exception being rethrown.
    auto apagarRequisicao = [&] {
        try {
            ApagarArquivoTEF(ArqReq());
        } catch (...) {
        }
    };
    try {
        // Kept for TransformarResposta, which writes it as field 134, the reply's NSU.
        hora_ = rtl::FormatDateTime("hhnnss", Owner().Agora());
        ++fpIDSeq;
        GravarLinha(ArqTemp(), linha);
        // The request is written under the temporary name and renamed only when complete, so the
        // client does not find a half-written file under the request's name.
        if (!rtl::RenameFile(ArqTemp(), ArqReq()))
            throw EREZoTEFArquivo("Erro ao Renomear:\r\n" + ArqTemp() + "para:\r\n" + ArqReq());
        // An interrupted wait leaves no reply: the file error.
        if (!AguardarArquivo(ArqSTS(), Owner().ArqSTS()))
            throw EREZoTEFArquivo("Arquivo: " + ArqSTS() + " não encontrado");
        ApagarArquivoTEF(ArqSTS());
        if (!AguardarArquivo(ArqResp(), Owner().ArqSTS()))
            throw EREZoTEFArquivo("Arquivo: " + ArqResp() + " não encontrado");
        const std::string bytes = rtl::ReadFileBytes(ArqResp());
        const std::string primeira = PrimeiraLinha(ArqResp());
        // A line too short to reach column 20 also lands here and counts as refused. Nothing is
        // saved in this case, so the backup of the previous answer stays available for reprinting.
        if (rtl::Copy(primeira, 19, 2) != "00") {
            ApagarArquivoTEF(ArqResp());
            Owner().DoExibeMsg(opmOK, rtl::Copy(primeira, 25));
            apagarRequisicao();
            return false;
        }
        // The undecoded bytes are saved, since PrimeiraLinha decodes the file again when the
        // backup is read. Saving comes before the answer is deleted and before the confirmation,
        // so a failed write leaves the transaction unconfirmed.
        rtl::WriteFileBytes(comando == 'M' ? ArqRespMovBkp : ArqRespBkp, bytes, true);
        ApagarArquivoTEF(ArqSTS());
        ApagarArquivoTEF(ArqResp());
    } catch (...) {
        apagarRequisicao();
        throw;
    }
    apagarRequisicao();
    // The confirmation's request stays for the client to take.
    if (comando != 'M') CNF({}, {}, {}, {});
    return true;
}

// The arguments are ignored: the line is fixed and names no transaction. The call blocks for about
// five seconds in its pauses and does not check any answer, only removes the files the client may
// have left.
void TREZoTEFDBanese::CNF(std::string, std::string, std::string, std::string) {
    GravaLog(Name() + " CNF");
    GravarLinha(ArqTemp(), "CF0000TTTT00");
    Owner().Dormir(1000);
    // The command's own request may still be there: the client has answered it.
    ApagarArquivoTEF(ArqReq());
    if (!rtl::RenameFile(ArqTemp(), ArqReq()))
        throw EREZoTEFArquivo("Erro ao Renomear:\r\n" + ArqTemp() + "para:\r\n" + ArqReq());
    Owner().Dormir(2000);
    ApagarArquivoTEF(ArqResp());
    Owner().Dormir(2000);
    ApagarArquivoTEF(ArqSTS());
}

void TREZoTEFDBanese::TransformarResposta(const std::string& comando, double Valor) {
    TREZoTEFDRespBanese& r = static_cast<TREZoTEFDRespBanese&>(Resp());
    // The cast relies on the constructor having set a TREZoTEFDRespBanese; a reply of another
    // class set later would break it.
    r.Clear();
    r.Conteudo().GravaInformacao(134, 0, std::string_view(hora_));
    r.Conteudo().GravaInformacao(102, 0, std::string_view("T.E.F."));
    std::string comprovante;
    // Without a backup, field 121 is still written, with an empty text.
    if (rtl::FileExists(ArqRespBkp))
        for (const std::string& l : LinhasComprovante(ArqRespBkp)) comprovante += (comprovante.empty() ? "" : "\r\n") + l;
    r.GravaInformacao(121, comprovante);
    TREZoTEFArquivo& c = r.Conteudo();
    c.GravaInformacao(899, 100, std::string_view(comando));
    c.GravaInformacao(899, 101, std::string_view(std::to_string(fpIDSeq)));
    c.GravaInformacao(899, 102, std::string_view(r.IndiceFPG_ECF()));
    rtl::TREZoInformacao centavos;
    centavos.SetAsFloat(Valor);
    c.GravaInformacao(899, 103, centavos);
    c.GravaInformacao(899, 104, std::string_view(comando));
    c.GravaInformacao(899, 130, std::string_view("IMPRIMINDO..."));
    r.TipoGP = gpBanese;
    // Must come last: the properties are filled from the fields written above, so a field added
    // after this call would not reach them.
    r.ConteudoToProperty();
}

bool TREZoTEFDBanese::CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string&, int) {
    ValidarValorPagamento(Valor);
    VerificaInicializado();
    // Executar has already confirmed the sale with the client when it returns true, so what
    // follows only records and prints it.
    if (!Executar(LinhaVenda(Valor), 'C')) return false;
    TransformarResposta("CRT", Valor);
    return ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
}

bool TREZoTEFDClasseCliente::ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor) {
    // A payment the coupon could not take was undone with the sale's cards.
    if (!GuardarPagamentoAprovado(IndiceFPG_ECF, Valor, "Impressora não responde\r\nDeseja imprimir novamente ?"))
        return false;
    FinalizarSeQuitado();
    return true;
}

bool TREZoTEFDBanese::ADM() {
    VerificaInicializado();
    if (!OnObtemInformacao) throw EREZoTEFDErro("Evento \"OnObtemInformacao\" não programado");
    // A handler that leaves the item untouched ends in the default branch, which runs no command
    // on the client.
    int item = -1;
    OnObtemInformacao(item);
    auto imprimir = [&](const std::string& arquivo) {
        return ImprimirBackup(LinhasComprovante(arquivo), "IMPRIMINDO...", false);
    };
    switch (item) {
    case 1:
        if (!rtl::FileExists(ArqRespBkp)) {
            Owner().DoExibeMsg(opmOK, "Não existe arquivo de resposta para imprimir");
            return false;
        }
        return imprimir(ArqRespBkp);
    // Saves to the same backup as a sale, so from then on item 1 reprints this answer; item 3 has
    // its own file and leaves the sale's receipt in place.
    case 2: return Executar("SP0001TTTTL", 'L') && imprimir(ArqRespBkp);
    case 3: return Executar("SP0001TTTTM", 'M') && imprimir(ArqRespMovBkp);
    default: TransformarResposta("ADM", 0); return true;
    }
}

void TREZoTEFDBanese::AtivarGP() { throw EREZoTEFDErro("CliBanese não pode ser ativado localmente"); }

}  // namespace quarv::tef
