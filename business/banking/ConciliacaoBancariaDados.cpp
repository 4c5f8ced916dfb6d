/*
 * Keeps an account's movements and a bank statement in two in-memory sets, matches one against the
 * other and writes the marks to the database. Once both are loaded, Conciliar copies them into
 * plain vectors, lets ConciliarCheques find the hits and posts these back; AlternarConciliacao
 * marks one movement by hand. A mark is CONCILIADO, DATA_CONCILIACAO and ID (the statement's
 * LINHA), and lives in cdsMovimento until GravarConciliacao. While FConciliando is set, posting a
 * row tells the observers nothing; they are told once when the bulk work is done.
 */
#include "business/banking/ConciliacaoBancariaDados.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "business/banking/MovContasDados.h"
#include "business/banking/OFXReader.h"
#include "business/banking/ValoresBanco.h"
#include "common/ErrosFirebird.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TFieldType;
using rtl::Currency;
using rtl::TDateTime;

namespace {

// The value is the raw integer of the currency, so the comparison is exact, and it is signed: an
// issued cheque of 30 (-30) never meets a received one of 30.
struct TChave {
    int64_t Cheque;
    int64_t Valor;
    bool operator==(const TChave&) const = default;
};
// Keys that share a hash only cost extra steps in the table, because the probe compares cheque and
// value themselves.
struct THashChave {
    size_t operator()(const TChave& c) const noexcept {
        return std::hash<int64_t>()(c.Cheque * 1000003 ^ c.Valor);
    }
};

// A document that reads whole (blanks around it aside) as a 64-bit integer.
bool numeroDocumento(std::string_view texto, int64_t& numero) {
    while (!texto.empty() && static_cast<unsigned char>(texto.front()) <= ' ') texto.remove_prefix(1);
    while (!texto.empty() && static_cast<unsigned char>(texto.back()) <= ' ') texto.remove_suffix(1);
    if (texto.empty()) return false;
    auto [p, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), numero);
    // The whole text has to be digits: "000500" gives 500, while "500-1" stops at the dash and is
    // refused. Zero is refused too, as NumCheque 0 stands for a movement without a cheque.
    return ec == std::errc() && p == texto.data() + texto.size() && numero != 0;
}

// Whether the bank's id a comes before b: ids of digits by their number
// (as long as they are), any other by their text.
bool identificadorAntes(const std::string& a, const std::string& b) {
    const auto digitos = [](const std::string& t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (digitos(a) && digitos(b)) {
        // Leading zeros are skipped, then the longer number is the greater, so ids too long for
        // any integer type still compare: "0009" has one digit left and comes before "10" with
        // two. An id of zeros alone counts as having no digits left.
        const size_t ia = std::min(a.find_first_not_of('0'), a.size()), ib = std::min(b.find_first_not_of('0'), b.size());
        if (a.size() - ia != b.size() - ib) return a.size() - ia < b.size() - ib;
        return a.compare(ia, std::string::npos, b, ib, std::string::npos) < 0;
    }
    return a < b;
}

// The lines in the bank's order: by their date and time, then by their id;
// lines the bank gave no id keep the statement's own order among them.
std::vector<size_t> ordemDoBanco(const std::vector<TLinhaConciliacao>& Linhas) {
    // Indices are sorted, not the lines, since the caller's vector is constant. Conciliar passes
    // the lines in whatever order the statement grid is sorted by, so the pairing below cannot
    // rely on their position.
    std::vector<size_t> ordem(Linhas.size());
    for (size_t i = 0; i < ordem.size(); ++i) ordem[i] = i;
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t x, size_t y) {
        const TLinhaConciliacao &a = Linhas[x], &b = Linhas[y];
        if (a.Data != b.Data) return a.Data < b.Data;
        if (a.Identificador != b.Identificador) return identificadorAntes(a.Identificador, b.Identificador);
        return a.Id < b.Id;
    });
    return ordem;
}

// "0001234" becomes "1234"; a text that is not a number comes back unchanged.
std::string semZeros(const std::string& t) {
    int64_t n = 0;
    return rtl::TryStrToInt64(rtl::Trim(t), n) ? std::to_string(n) : t;
}

}  // namespace

// Marks the movements whose cheque number and signed value appear on a statement line. A line
// "000500" of -30 finds the movement of cheque 500 with base value -30, which takes the line's
// date and Id. If a later line "000500" of +30 returns it and no movement has 500 with +30, the
// two lines cancel out and the cheque stays open.
void ConciliarCheques(const std::vector<TLinhaConciliacao>& Linhas, std::vector<TMovimentoConciliacao>& Movimentos) {
    // An open-addressing table of the first movement of each cheque and base
    // value (its index plus one; 0: free), the key read from the movement;
    // from each movement the next of the same key, in list order (the list
    // is walked from its end, each movement put in front of its key's).
    const uint32_t kFim = 0;
    // A power of two lets the hash be cut with a mask, and at least twice as many slots as
    // movements leaves free ones, without which the probe in posicao would never end. For 100
    // movements the size grows from 16 to 256.
    size_t tamanho = 16;
    while (tamanho < Movimentos.size() * 2) tamanho *= 2;
    std::vector<uint32_t> tabela(tamanho, kFim);
    std::vector<uint32_t> proximo(Movimentos.size(), kFim);
    const THashChave hash;
    // Gives the slot holding the key's first movement, or the free slot where the key would go.
    // The building loop writes through the reference; the later lookups only read it.
    auto posicao = [&](int64_t cheque, int64_t valor) -> uint32_t& {
        for (size_t i = hash({cheque, valor}) & (tamanho - 1);; i = (i + 1) & (tamanho - 1)) {
            uint32_t& e = tabela[i];
            if (e == kFim) return e;
            const TMovimentoConciliacao& m = Movimentos[e - 1];
            if (m.NumCheque == cheque && m.ValorBase.Raw() == valor) return e;
        }
    };
    for (size_t i = Movimentos.size(); i-- > 0;) {
        // Without a cheque there is no key, so such a movement is left to be marked by hand.
        if (Movimentos[i].NumCheque == 0) continue;
        uint32_t& e = posicao(Movimentos[i].NumCheque, Movimentos[i].ValorBase.Raw());
        proximo[i] = e;
        e = static_cast<uint32_t>(i + 1);
    }
    // Each line undone by a later one of the same document and value on the
    // other side, paired in order, unless that later line has a movement of
    // its own side (the undoing booked, or another document of the same
    // number): the lines still unpaired kept by document and absolute value.
    const auto temMovimento = [&](const TLinhaConciliacao& l) {
        int64_t numero = 0;
        return numeroDocumento(l.Documento, numero) && posicao(numero, l.Valor.Raw()) != kFim;
    };
    const std::vector<size_t> ordem = ordemDoBanco(Linhas);
    std::vector<bool> desfeita(Linhas.size(), false);
    std::unordered_map<std::string, std::vector<size_t>> semPar;
    for (const size_t i : ordem) {
        const rtl::Currency v = Linhas[i].Valor;
        // A zero line equals its own negative and would pair with any other zero line.
        if (v == rtl::Currency()) continue;
        const int64_t absoluto = v < rtl::Currency() ? -v.Raw() : v.Raw();
        // The separator keeps document and amount apart: without it "12" with 345 and "123" with
        // 45 would share a key.
        std::vector<size_t>& abertas = semPar[Linhas[i].Documento + '\x1f' + std::to_string(absoluto)];
        // Takes the oldest open line with the opposite sign. In a run of -30, +30, -30 on one
        // document the first two cancel out and the third stays open, so the cheque is matched to
        // the last presentation.
        const auto par = temMovimento(Linhas[i]) ? abertas.end()
                                                 : std::find_if(abertas.begin(), abertas.end(),
                                                                [&](size_t j) { return Linhas[j].Valor == -v; });
        if (par == abertas.end()) {
            abertas.push_back(i);
            continue;
        }
        desfeita[i] = desfeita[*par] = true;
        // Once paired, a line leaves the list, so that it cannot undo a second one.
        abertas.erase(par);
    }
    for (const size_t k : ordem) {
        const TLinhaConciliacao& l = Linhas[k];
        int64_t numero = 0;
        if (desfeita[k] || !numeroDocumento(l.Documento, numero)) continue;
        const uint32_t primeiro = posicao(numero, l.Valor.Raw());
        // A cheque that pays several documents gives several movements with the same number and
        // base value, and the one statement line marks them all. Those after the first that
        // already have a mark keep their own date and line.
        for (uint32_t i = primeiro; i != kFim; i = proximo[i - 1]) {
            TMovimentoConciliacao& m = Movimentos[i - 1];
            if (i != primeiro && m.Conciliado != 0) continue;
            m.Conciliado = 1;
            m.Data = l.Data;
            m.Id = l.Id;
            // Tells the rows marked in this run from those marked before, so that Conciliar posts
            // only the former.
            m.Alterado = true;
        }
    }
}

// Turns the account as the statement writes it into the number kept in the accounts table, by bank
// code. A text too short for its bank's rule gives an empty string, and an unlisted bank gives the
// trimmed text.
std::string NumeroContaExtrato(int Banco, const std::string& Conta) {
    const std::string c = rtl::Trim(Conta);
    switch (Banco) {
        // Drops the dash and the check digit: "12345-6" gives "12345".
        case 1:
            return c.size() > 2 ? c.substr(0, c.size() - 2) : std::string();
        // Skips three characters and takes the next six: "0011234567" gives "123456".
        case 3:
            return c.size() > 3 ? c.substr(3, 6) : std::string();
        // Takes up to seven characters after the slash, without leading zeros: "3000/0001234"
        // gives "1234". With no slash the text stays as it is.
        case 97: {
            const size_t barra = c.find('/');
            return barra == std::string::npos ? c : semZeros(c.substr(barra + 1, 7));
        }
        // Drops the check digit, which has no dash before it, and then the leading zeros:
        // "0012345" gives "1234".
        case 104:
            return c.empty() ? c : semZeros(c.substr(0, c.size() - 1));
        // The check digit may come with or without a dash: "9876-5" and "98765" both give "9876".
        case 756: {
            const size_t traco = c.find('-');
            if (traco != std::string::npos) return c.substr(0, traco);
            return c.empty() ? c : c.substr(0, c.size() - 1);
        }
        default:
            return c;
    }
}

TDMConciliacaoBancaria::TDMConciliacaoBancaria(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : ui::TComponent(AOwner), FBancoDados(BancoDados ? BancoDados : GetBancoDados()) {
    SetName("DMConciliacaoBancaria");
    criarConjuntos();
    // Built on the same database as this module, so a movement saved through it can be found by
    // IncluirNovosMovimentos.
    DMMovContas = ui::New<TDMMovContas>(this, FBancoDados);
}

TDMConciliacaoBancaria::~TDMConciliacaoBancaria() = default;

// The field names of cdsMovimento follow the columns of the query in consultar, because
// copiarLinha pairs them by name and passes over a column without a field. CONCILIADO_ORIGINAL has
// no column and is filled by copiarLinha itself.
void TDMConciliacaoBancaria::criarConjuntos() {
    db::TClientDataSet& e = cdsExtrato;
    AdicionarCampo(e, "LINHA", TFieldType::ftInteger, 0, "Linha")->Visible = false;
    AdicionarCampo(e, "DATA", TFieldType::ftDate, 0, "Data");
    AdicionarCampo(e, "NUMDOC", TFieldType::ftString, 30, "Documento");
    AdicionarCampo(e, "HISTORICO", TFieldType::ftString, 120, "Histórico");
    AdicionarCampo(e, "DC", TFieldType::ftString, 1, "D/C");
    AdicionarCampo(e, "VALOR", TFieldType::ftCurrency, 0, "Valor R$")->DisplayFormat = ",0.00";
    AdicionarCampo(e, "VALOR_DC", TFieldType::ftCurrency, 0, "Valor D/C")->Visible = false;
    AdicionarCampo(e, "FITID", TFieldType::ftString, 255, "Identificador")->Visible = false;
    e.CreateDataSet();

    db::TClientDataSet& m = cdsMovimento;
    AdicionarCampo(m, "NUMLANCTO", TFieldType::ftInteger, 0, "#");
    AdicionarCampo(m, "DATA", TFieldType::ftDate, 0, "Data");
    AdicionarCampo(m, "NUMDOC", TFieldType::ftString, 30, "Docto. nº");
    AdicionarCampo(m, "HISTORICO", TFieldType::ftString, 65, "Histórico");
    AdicionarCampo(m, "DC", TFieldType::ftString, 1, "D/C");
    AdicionarCampo(m, "VALOR", TFieldType::ftCurrency, 0, "Valor R$")->DisplayFormat = ",0.00";
    AdicionarCampo(m, "CONCILIADO", TFieldType::ftInteger, 0, "C");
    AdicionarCampo(m, "DATA_CONCILIACAO", TFieldType::ftDate, 0, "Data conc.");
    AdicionarCampo(m, "NUMCHEQUE", TFieldType::ftLargeint, 0, "Cheque nº")->DisplayFormat = "000000";
    AdicionarCampo(m, "ID", TFieldType::ftInteger, 0, "Linha do extrato");
    AdicionarCampo(m, "VALOR_CHEQUE", TFieldType::ftCurrency, 0, "Valor do cheque")->DisplayFormat = ",0.00";
    AdicionarCampo(m, "VALOR_BASE", TFieldType::ftCurrency, 0, "Valor base")->DisplayFormat = ",0.00";
    AdicionarCampo(m, "CHEQUE_NUMLANCTO", TFieldType::ftInteger, 0, "Lançamento do cheque");
    AdicionarCampo(m, "FICHAPESSOA_NUMLANCTO", TFieldType::ftInteger, 0, "Lançamento da ficha");
    AdicionarCampo(m, "NOME_PESSOA", TFieldType::ftString, 120, "Nome do pagador/recebedor");
    AdicionarCampo(m, "CONCILIADO_ORIGINAL", TFieldType::ftInteger, 0, "Conciliado ao carregar")->Visible = false;
    m.CreateDataSet();
    // A single change, such as a mark set by hand, updates the observers at once. Bulk loads and
    // matching set FConciliando and notify them once at their end.
    m.AfterPost = [this](db::TDataSet&) {
        if (!FConciliando) NotificarObservadores();
    };
}

// A null or an observer already on the list is ignored, so nobody is notified twice for one
// change.
void TDMConciliacaoBancaria::RegistrarObservador(IObservadorQuitacao* Observador) {
    if (Observador && std::find(FObservadores.begin(), FObservadores.end(), Observador) == FObservadores.end())
        FObservadores.push_back(Observador);
}

void TDMConciliacaoBancaria::RemoverObservador(IObservadorQuitacao* Observador) {
    FObservadores.erase(std::remove(FObservadores.begin(), FObservadores.end(), Observador), FObservadores.end());
}

void TDMConciliacaoBancaria::NotificarObservadores() {
    // The loop runs over a copy, so an observer may register or remove one from within Atualizar
    // without breaking the iteration.
    const std::vector<IObservadorQuitacao*> lista = FObservadores;
    for (IObservadorQuitacao* o : lista) o->Atualizar();
}

// ---- Movements --------------------------------------------------------------------------

void TDMConciliacaoBancaria::consultar(const std::function<void(db::TIBSQL&)>& Linha) {
    // VALOR_BASE is the cheque's full value when a cheque paid the movement, otherwise the
    // movement's own. A cheque of 100 that paid bills of 60 and 40 thus gives two rows with base
    // 100, and both match the single statement line of 100. The cheque is looked for through the
    // payment first, then through the person's record. ID starts null, as no statement line has
    // been matched yet.
    ConsultarLinhas(
        "select VMC.NUMLANCTO\n"
        ", VMC.DATA\n"
        ", VMC.NUMDOC\n"
        ", VMC.HISTORICO\n"
        ", VMC.DC\n"
        ", VMC.VALOR\n"
        ", VMC.CONCILIADO\n"
        ", VMC.DATA_CONCILIACAO\n"
        ", CH.NUMCHEQUE\n"
        ", cast(null as integer) ID\n"
        ", CH.VALOR VALOR_CHEQUE\n"
        ", iif(CH.VALOR is null, VMC.VALOR, CH.VALOR) VALOR_BASE\n"
        ", CH.NUMLANCTO CHEQUE_NUMLANCTO\n"
        ", FP.NUMLANCTO FICHAPESSOA_NUMLANCTO\n"
        ", pe.NOME_RAZAOSOCIAL NOME_PESSOA\n"
        "from VW_MOVCONTAS VMC\n"
        "left join FICHA_PESSOA FP on (FP.NUMLANCTO = VMC.FICHA_PESSOA)\n"
        "left join CHEQUE_PAGAMENTO CHP on (CHP.PAGAR_ID = VMC.PAGAR_ID and CHP.PAGAMENTO_NUMPAG = VMC.PAGPARC)\n"
        "left join CHEQUES CH on (CH.NUMLANCTO = coalesce(CHP.CHEQUE_NUMLANCTO, FP.CHEQUE_NUMLANCTO))\n"
        "left join RECEBER r on (r.NUMDOC = VMC.RECNUMDOC)\n"
        "left join PAGAR p on (p.ID = VMC.PAGAR_ID)\n"
        "left join VENDAS v on (v.NUMERO = VMC.NUMVENDA)\n"
        "left join COMPRAS cp on (cp.NUMPEDIDO = VMC.NUMCOMPRA)\n"
        "left join COMPRAS cpp on (cpp.NUMPEDIDO = p.COMPRA)\n"
        "left join PESSOAS pe on (pe.CODIGO = r.CLIENTE or pe.CODIGO = cp.FORNECEDOR or pe.CODIGO = p.FORNECEDOR "
        "or pe.CODIGO = v.CLIENTE)\n"
        "where VMC.CONTA = :CONTA\n"
        "and VMC.DATA between :DATA_INICIAL and :DATA_FINAL\n"
        "and (VMC.CONCILIADO = 0 or :MOSTRAR_CONCILIADOS = 1)\n"
        "order by VMC.DATA, VMC.NUMLANCTO",
        [&](db::TIBSQL& q) {
            q.ParamByName("CONTA")->SetAsInteger(FConta);
            // An empty start: from the earliest date; an empty end: to the last.
            q.ParamByName("DATA_INICIAL")->SetAsDate(FDataInicial > 0 ? std::floor(FDataInicial) : rtl::EncodeDate(1900, 1, 1));
            // The floor drops the time of day, leaving a plain date for the range.
            q.ParamByName("DATA_FINAL")->SetAsDate(FDataFinal > 0 ? std::floor(FDataFinal) : rtl::EncodeDate(9999, 12, 31));
            q.ParamByName("MOSTRAR_CONCILIADOS")->SetAsInteger(FMostrarConciliados ? 1 : 0);
        },
        Linha, FBancoDados);
}

namespace {
void copiarLinha(db::TIBSQL& q, db::TDataSet& d) {
    for (int i = 0; i < q.FieldCount(); ++i) {
        db::TField* origem = q.Fields(i);
        db::TField* destino = d.FindField(origem->FieldName());
        if (!destino) continue;
        if (origem->IsNull()) destino->Clear();
        else destino->SetAsVariant(origem->AsVariant());
    }
    // The mark as it was loaded. GravarConciliacao compares against it to find the rows that
    // changed, so nothing else should write to this field.
    d.FieldByName("CONCILIADO_ORIGINAL")->SetAsInteger(d.FieldByName("CONCILIADO")->AsInteger());
}
}  // namespace

// Replaces the list, and any marks not yet written go with it. The four arguments are kept because
// IncluirNovosMovimentos repeats the same query later. An account of zero or less just leaves the
// list empty.
void TDMConciliacaoBancaria::CarregarMovimentos(int Conta, bool MostrarConciliados, TDateTime DataFinal,
                                               TDateTime DataInicial) {
    FConta = Conta;
    FMostrarConciliados = MostrarConciliados;
    FDataInicial = DataInicial;
    FDataFinal = DataFinal;
    db::TClientDataSet& m = cdsMovimento;
    m.DisableControls();
    FConciliando = true;
    try {
        m.EmptyDataSet();
        if (Conta > 0)
            consultar([&](db::TIBSQL& q) {
                m.Append();
                copiarLinha(q, m);
                m.Post();
            });
        m.First();
    } catch (...) {
        // The flag and the controls are restored before the error goes on; a flag left set would
        // silence the observers for good.
        FConciliando = false;
        m.EnableControls();
        throw;
    }
    FConciliando = false;
    m.EnableControls();
    NotificarObservadores();
}

void TDMConciliacaoBancaria::IncluirNovosMovimentos() {
    if (FConta <= 0) return;
    db::TClientDataSet& m = cdsMovimento;
    // The list as it is (its marks included), the new rows put before the
    // first listed movement dated after them.
    struct TLinha {
        TDateTime Data;
        std::vector<rtl::Variant> Valores;
    };
    std::vector<TLinha> linhas;
    std::unordered_map<int, bool> listados;
    m.CheckBrowseMode();
    // The selected movement is remembered by number, since emptying the set makes any position in
    // it meaningless; 0 means that there was none.
    const int atual = m.IsEmpty() ? 0 : m.FieldByName("NUMLANCTO")->AsInteger();
    for (m.First(); !m.Eof(); m.Next()) {
        TLinha l{m.FieldByName("DATA")->AsDateTime(), {}};
        for (db::TField* f : m.Fields()) l.Valores.push_back(f->AsVariant());
        listados[m.FieldByName("NUMLANCTO")->AsInteger()] = true;
        linhas.push_back(std::move(l));
    }
    std::vector<std::vector<rtl::Variant>> novos;
    // A scratch set with the same fields in the same order as cdsMovimento, so that the values
    // taken from a new row can be put back by position together with the old ones.
    db::TClientDataSet temporario;
    for (db::TField* f : m.Fields())
        AdicionarCampo(temporario, f->FieldName(), f->DataType(), f->Size(), f->DisplayLabel());
    temporario.CreateDataSet();
    consultar([&](db::TIBSQL& q) {
        // A movement already on the list is skipped even if it changed in the database, which
        // keeps the user's marks on it.
        if (listados.count(q.FieldByName("NUMLANCTO")->AsInteger())) return;
        temporario.Append();
        copiarLinha(q, temporario);
        temporario.Post();
        TLinha l{temporario.FieldByName("DATA")->AsDateTime(), {}};
        for (db::TField* f : temporario.Fields()) l.Valores.push_back(f->AsVariant());
        // With rows dated 10, 12 and 15, a new one dated 12 goes before the 15, after the others
        // of its own day. If none is later it goes to the end.
        auto pos = std::find_if(linhas.begin(), linhas.end(), [&](const TLinha& x) { return x.Data > l.Data; });
        linhas.insert(pos, std::move(l));
    });
    m.DisableControls();
    FConciliando = true;
    // The set is emptied only now, after the query has finished, so a query that fails leaves the
    // list untouched.
    m.EmptyDataSet();
    for (const TLinha& l : linhas) {
        m.Append();
        for (int i = 0; i < m.FieldCount(); ++i) m.Fields()[i]->SetAsVariant(l.Valores[static_cast<size_t>(i)]);
        m.Post();
    }
    FConciliando = false;
    if (!atual || !m.Locate("NUMLANCTO", atual)) m.First();
    m.EnableControls();
    NotificarObservadores();
}

// ---- Statement --------------------------------------------------------------------------

void TDMConciliacaoBancaria::CarregarExtrato(const std::string& Arquivo) {
    TOFXReader leitor;
    leitor.OFXFile = Arquivo;
    if (!leitor.Ler()) throw rtl::Exception("Arquivo não é um extrato OFX: " + Arquivo);
    CarregarExtrato(leitor);
}

void TDMConciliacaoBancaria::CarregarExtrato(const TOFXReader& Leitor) {
    // Checked before anything is emptied, so an empty file leaves the former statement in place.
    if (Leitor.Quantidade() == 0) throw rtl::Exception("Extrato sem lançamentos");
    db::TClientDataSet& e = cdsExtrato;
    e.DisableControls();
    // The rows are appended in the file's order with no index active, and the order the user chose
    // is put back once they are all in.
    e.SetIndexFieldNames("");
    e.EmptyDataSet();
    int linha = 0;
    for (const TOFXItem& item : Leitor.Itens()) {
        e.Append();
        // Lines count from 1, because an ID of 0 on a movement means that it has no statement
        // line.
        e.FieldByName("LINHA")->SetAsInteger(++linha);
        e.FieldByName("DATA")->SetAsDateTime(item.Data);
        e.FieldByName("NUMDOC")->SetAsString(std::string(item.Documento));
        e.FieldByName("HISTORICO")->SetAsString(std::string(item.Historico));
        e.FieldByName("DC")->SetAsString(item.Valor >= Currency() ? "C" : "D");
        // VALOR is shown without a sign beside D or C, while VALOR_DC keeps the sign that the
        // matching needs: a debit of 30 is stored as "D", 30 and -30.
        e.FieldByName("VALOR")->SetAsCurrency(item.Valor >= Currency() ? item.Valor : -item.Valor);
        e.FieldByName("VALOR_DC")->SetAsCurrency(item.Valor);
        e.FieldByName("FITID")->SetAsString(std::string(item.Identificador));
        e.Post();
    }
    if (!FOrdemExtrato.empty()) e.SetIndexFieldNames(FOrdemExtrato);
    e.First();
    e.EnableControls();
}

void TDMConciliacaoBancaria::OrdenarExtrato(const std::string& Campo) {
    // A name that is no field is ignored. A valid one is also remembered, so that the next
    // statement opens in the same order.
    if (!cdsExtrato.FindField(Campo)) return;
    FOrdemExtrato = Campo;
    cdsExtrato.SetIndexFieldNames(Campo);
}

// ---- Matching ---------------------------------------------------------------------------

void TDMConciliacaoBancaria::Conciliar() {
    // Works on copies in plain vectors, so the matching itself needs no cursor, and touches the
    // set only for the rows it changed. Running it again is allowed; movements without a cheque
    // number are not affected.
    db::TClientDataSet& m = cdsMovimento;
    db::TClientDataSet& e = cdsExtrato;
    std::vector<TLinhaConciliacao> linhas;
    linhas.reserve(static_cast<size_t>(e.RecordCount()));
    std::vector<TMovimentoConciliacao> movimentos;
    movimentos.reserve(static_cast<size_t>(m.RecordCount()));
    // In step with movimentos: entry i of both is the same row, which is how a result finds its
    // way back.
    std::vector<db::TBookmark> marcas;
    m.CheckBrowseMode();
    const db::TBookmark atual = m.IsEmpty() ? 0 : m.GetBookmark();
    FConciliando = true;
    m.DisableControls();
    e.DisableControls();
    try {
        const db::TBookmark linhaAtual = e.IsEmpty() ? 0 : e.GetBookmark();
        for (e.First(); !e.Eof(); e.Next())
            linhas.push_back({e.FieldByName("NUMDOC")->AsString(), Moeda(*e.FieldByName("VALOR_DC")),
                              e.FieldByName("DATA")->AsDateTime(), e.FieldByName("LINHA")->AsInteger(),
                              e.FieldByName("FITID")->AsString()});
        // The statement's selected line is put back because AlternarConciliacao and the form's
        // menu act on it.
        if (linhaAtual && e.BookmarkValid(linhaAtual)) e.GotoBookmark(linhaAtual);
        db::TField& cheque = *m.FieldByName("NUMCHEQUE");
        db::TField& base = *m.FieldByName("VALOR_BASE");
        db::TField& conciliado = *m.FieldByName("CONCILIADO");
        for (m.First(); !m.Eof(); m.Next()) {
            TMovimentoConciliacao mv;
            mv.NumCheque = cheque.IsNull() ? 0 : cheque.AsLargeInt();
            // The sign is given as the statement has it, money out being negative: an issued
            // cheque of 30 becomes -30 and can equal the VALOR_DC of its line.
            mv.ValorBase = m.FieldByName("DC")->AsString() == "D" ? -Moeda(base) : Moeda(base);
            mv.Conciliado = conciliado.AsInteger();
            movimentos.push_back(mv);
            marcas.push_back(m.GetBookmark());
        }
        ConciliarCheques(linhas, movimentos);
        for (size_t i = 0; i < movimentos.size(); ++i) {
            if (!movimentos[i].Alterado) continue;
            m.GotoBookmark(marcas[i]);
            m.Edit();
            conciliado.SetAsInteger(1);
            m.FieldByName("DATA_CONCILIACAO")->SetAsDateTime(movimentos[i].Data);
            m.FieldByName("ID")->SetAsInteger(movimentos[i].Id);
            m.Post();
        }
    } catch (...) {
        FConciliando = false;
        m.EnableControls();
        e.EnableControls();
        throw;
    }
    // Back to the movement that was selected, while the controls are still off, so the grid does
    // not jump.
    if (atual && m.BookmarkValid(atual)) m.GotoBookmark(atual);
    FConciliando = false;
    m.EnableControls();
    e.EnableControls();
    NotificarObservadores();
}

// Sets or clears the three fields of a mark together: an Id of 0 removes it and empties date and
// line. The Post at the end notifies the observers through AfterPost.
void TDMConciliacaoBancaria::marcar(int Id, TDateTime Data) {
    db::TDataSet& m = cdsMovimento;
    m.Edit();
    m.FieldByName("CONCILIADO")->SetAsInteger(Id ? 1 : 0);
    if (Id) {
        m.FieldByName("DATA_CONCILIACAO")->SetAsDateTime(Data);
        m.FieldByName("ID")->SetAsInteger(Id);
    } else {
        m.FieldByName("DATA_CONCILIACAO")->Clear();
        m.FieldByName("ID")->Clear();
    }
    m.Post();
}

void TDMConciliacaoBancaria::AlternarConciliacao() {
    db::TDataSet& m = cdsMovimento;
    if (!m.Active() || m.IsEmpty()) return;
    if (m.FieldByName("CONCILIADO")->AsInteger() != 1) {
        // Marking needs a statement line to take the date and number from; removing a mark does
        // not, so it works with no statement loaded.
        if (ExtratoVazio()) return;
        marcar(cdsExtrato.FieldByName("LINHA")->AsInteger(), cdsExtrato.FieldByName("DATA")->AsDateTime());
    } else {
        marcar(0, 0);
    }
}

bool TDMConciliacaoBancaria::LocalizarMovimento(int NumLancto) {
    // A number looks for that movement; zero looks for the one matched to the selected statement
    // line. False means not found, or no statement to go by.
    if (NumLancto != 0) return cdsMovimento.Locate("NUMLANCTO", NumLancto);
    if (ExtratoVazio()) return false;
    return cdsMovimento.Locate("ID", cdsExtrato.FieldByName("LINHA")->AsInteger());
}

void TDMConciliacaoBancaria::LocalizarLinhaExtrato() {
    db::TDataSet& m = cdsMovimento;
    if (!m.Active() || m.IsEmpty() || ExtratoVazio()) return;
    const int id = m.FieldByName("ID")->AsInteger();
    // A movement not matched in this session has a null ID, read as 0, and leaves the statement
    // where it is.
    if (id != 0) cdsExtrato.Locate("LINHA", id);
}

// ---- Totals ------------------------------------------------------------------------------

int TDMConciliacaoBancaria::QtdConciliado() {
    int n = 0;
    db::TClientDataSet c;
    // A clone shares the rows but has a cursor of its own, so counting does not move the user's
    // selected movement.
    c.CloneCursor(cdsMovimento, true);
    for (c.First(); !c.Eof(); c.Next()) n += c.FieldByName("CONCILIADO")->AsInteger() != 0;
    return n;
}

int TDMConciliacaoBancaria::QtdAConciliar() {
    db::TClientDataSet c;
    c.CloneCursor(cdsMovimento, true);
    return c.RecordCount() - QtdConciliado();
}

namespace {
Currency total(db::TClientDataSet& origem, bool Conciliados) {
    Currency t;
    db::TClientDataSet c;
    c.CloneCursor(origem, true);
    for (c.First(); !c.Eof(); c.Next()) {
        // Keeps the rows whose mark agrees with the flag, so that one loop serves both totals.
        if ((c.FieldByName("CONCILIADO")->AsInteger() != 0) != Conciliados) continue;
        const Currency v = Moeda(*c.FieldByName("VALOR"));
        t += c.FieldByName("DC")->AsString() == "D" ? v : -v;
    }
    return t;
}
}  // namespace

Currency TDMConciliacaoBancaria::TotalConciliado() { return total(cdsMovimento, true); }
Currency TDMConciliacaoBancaria::TotalAConciliar() { return total(cdsMovimento, false); }

TDateTime TDMConciliacaoBancaria::PrimeiraDataNaoConciliada(int Conta) {
    // Stays 0 when the account has nothing open. CarregarMovimentos reads a start of 0 as no lower
    // limit, so the form then searches from the earliest date.
    TDateTime data = 0;
    ConsultarLinhas(
        "select first 1 DATA\n"
        "from MOVCONTAS\n"
        "where (\n"
        "  CONTA_DEBITO = :CONTA\n"
        "  and DEBITO_CONCILIADO = :CONCILIADO\n"
        ") or (\n"
        "  CONTA_CREDITO = :CONTA\n"
        "  and CREDITO_CONCILIADO = :CONCILIADO\n"
        ") order by DATA",
        [&](db::TIBSQL& q) {
            q.ParamByName("CONTA")->SetAsInteger(Conta);
            q.ParamByName("CONCILIADO")->SetAsInteger(0);
        },
        [&](db::TIBSQL& q) { data = q.Fields(0)->AsDateTime(); }, FBancoDados);
    return data;
}

// ---- Writing ------------------------------------------------------------------------------

void TDMConciliacaoBancaria::GravarConciliacao() {
    // Writes only the rows whose mark differs from the one loaded. CONCILIADO_ORIGINAL is not
    // brought up to date here, so the caller has to reload afterwards, as btnGravarClick does:
    // without that, a mark written and then removed would equal its original 0 and be skipped.
    db::TClientDataSet& m = cdsMovimento;
    m.CheckBrowseMode();
    auto transacao = NovaTransacao(FBancoDados);
    db::TIBSQL q(FBancoDados, transacao.get());
    // A movement has a debit and a credit side with a mark and a date each, as a transfer touches
    // two accounts. DC picks the side of the account on screen, and the other keeps its values.
    q.SQL().SetText(
        "update MOVCONTAS set\n"
        "DEBITO_CONCILIADO = IIF(:DC = 'D', :CONCILIADO, DEBITO_CONCILIADO)\n"
        ", CREDITO_CONCILIADO = IIF(:DC = 'C', :CONCILIADO, CREDITO_CONCILIADO)\n"
        ", DEBITO_DATA_CONCILIACAO = IIF(:DC = 'D', :DATA_CONCILIACAO, DEBITO_DATA_CONCILIACAO)\n"
        ", CREDITO_DATA_CONCILIACAO = IIF(:DC = 'C', :DATA_CONCILIACAO, CREDITO_DATA_CONCILIACAO)\n"
        "where NUMLANCTO = :NUMLANCTO");
    db::TClientDataSet c;
    c.CloneCursor(m, true);
    try {
        db::TTransactionGuard guarda(*transacao);
        for (c.First(); !c.Eof(); c.Next()) {
            const int conciliado = c.FieldByName("CONCILIADO")->AsInteger();
            if (conciliado == c.FieldByName("CONCILIADO_ORIGINAL")->AsInteger()) continue;
            q.ParamByName("NUMLANCTO")->SetAsInteger(c.FieldByName("NUMLANCTO")->AsInteger());
            q.ParamByName("DC")->SetAsString(c.FieldByName("DC")->AsString());
            q.ParamByName("CONCILIADO")->SetAsInteger(conciliado);
            db::TField& data = *c.FieldByName("DATA_CONCILIACAO");
            // A removed mark takes its date with it.
            if (data.IsNull() || conciliado == 0) q.ParamByName("DATA_CONCILIACAO")->Clear();
            else q.ParamByName("DATA_CONCILIACAO")->SetAsDate(std::floor(data.AsDateTime()));
            q.ExecQuery();
        }
        // Commits once after the last row, so the marks are written together and not row by row.
        guarda.Commit();
    } catch (const db::EIBError& e) {
        // Database errors are turned into the text meant for the user, which the form shows in a
        // message box; other exceptions pass through unchanged.
        throw rtl::Exception(TextoErroFirebird(e));
    }
}

}  // namespace quarv
