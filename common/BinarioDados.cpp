/*
 * Stores files as rows of BINARIO, reads them back and decides whether given bytes are already
 * there. A CRC narrows that search and a byte comparison settles it. Loading from disk and storing
 * from memory share one statement, while exporting and streaming share one read that raises when
 * the description is absent. The operations run in a short transaction of their own, except
 * GuardarConteudo, which joins the caller's so that its row stands or falls with the caller's
 * other work.
 */
#include "common/BinarioDados.h"

#include "common/CRC.h"
#include "common/ErrosFirebird.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Hash.h"
#include "platform/ui/Dialogs.h"

using namespace rtl;
using db::TIBSQL;

namespace quarv {

namespace {
// Called ahead of the connection test, so a missing file raises even when there is no database to
// ask.
void ExigirArquivo(const std::string& nome) {
    if (!FileExists(nome)) throw Exception("Arquivo '" + nome + "' não encontrado.");
}

}  // namespace

TDMBinario::TDMBinario(ui::TComponent* AOwner) : ui::TComponent(AOwner) { SetName("DMBinario"); }

// Resolved at each call, so a main connection set up later is picked up. The lookup and load
// methods test the result for null and for being open.
db::TIBDatabase* TDMBinario::Conexao() const { return FDatabase ? FDatabase : GetBancoDados(); }

namespace {
// Whether a stored file holds these very bytes (of this CRC text), under any
// description: the CRC finds the rows, the bytes decide, so that another
// file that only shares the CRC is not taken for it.
bool MesmoArquivoGuardado(db::TIBDatabase* bd, const std::string& hash, const std::string& bytes) {
    return NaTransacaoPropria(bd, [&](TIBSQL& q) {
        q.SQL().SetText("select ARQUIVO from BINARIO where HASH = :HASH");
        q.ParamByName("HASH")->SetAsString(hash);
        // Goes through every row of that CRC, since different contents can share one: "plumless"
        // and "buckeroo" do, and the match may be the second row.
        for (q.ExecQuery(); !q.Eof(); q.Next())
            if (q.Fields(0)->AsString() == bytes) return true;
        return false;
    });
}
}  // namespace

bool TDMBinario::ArquivoCarregado(const std::string& NomeArquivo) {
    ExigirArquivo(NomeArquivo);
    db::TIBDatabase* bd = Conexao();
    if (!bd || !bd->Connected()) return false;
    return MesmoArquivoGuardado(bd, TextoHash(CalcularHashArquivo(NomeArquivo)), ReadFileBytes(NomeArquivo));
}

namespace {
// The row of the file: a new one, or with PorDescricao the description's.
void gravarLinha(TIBSQL& q, const std::string& Descricao, const std::string& Hash, const std::string& Bytes,
                 bool PorDescricao) {
    // Without MATCHING, Firebird looks for the row by primary key; the freshly generated ID fits
    // none, so a row is added. With it, the row already holding the description is overwritten.
    q.SQL().SetText(std::string("update or insert into BINARIO (ID, DESCRICAO, HASH, ARQUIVO) "
                                "values (gen_id(GEN_BINARIO_ID, 1), :DESCRICAO, :HASH, :ARQUIVO)") +
                    (PorDescricao ? " matching (DESCRICAO)" : ""));
    q.ParamByName("DESCRICAO")->SetAsString(Descricao);
    q.ParamByName("HASH")->SetAsString(Hash);
    q.ParamByName("ARQUIVO")->SetAsBlob(Bytes);
    q.ExecQuery();
}
}  // namespace

bool TDMBinario::ConteudoCarregado(const std::string& Bytes) {
    db::TIBDatabase* bd = Conexao();
    if (!bd || !bd->Connected()) return false;
    return MesmoArquivoGuardado(bd, TextoHash(Crc32(Bytes)), Bytes);
}

// Makes no search for identical bytes, unlike CarregarArquivo, so the same content may end up
// under two descriptions. It does not commit: the row becomes lasting only with the caller's
// commit.
void TDMBinario::GuardarConteudo(const std::string& Bytes, const std::string& Descricao,
                                 db::TIBTransaction& Transacao) {
    Transacao.EnsureStarted();
    TIBSQL q(Transacao.DefaultDatabase(), &Transacao);
    gravarLinha(q, Descricao, TextoHash(Crc32(Bytes)), Bytes, true);
    q.Close();
}

bool TDMBinario::CarregarArquivo(const std::string& NomeArquivo, const std::string& Descricao,
                                 bool UsarDescricaoComoChave) {
    ExigirArquivo(NomeArquivo);
    db::TIBDatabase* bd = Conexao();
    if (!bd || !bd->Connected()) return false;
    const std::string bytes = ReadFileBytes(NomeArquivo);
    const std::string hash = TextoHash(CalcularHashArquivo(NomeArquivo));
    // Stands outside the try block, so the duplicate reaches the caller as an exception, whereas
    // errors from the write below become a dialog and false.
    if (MesmoArquivoGuardado(bd, hash, bytes)) throw Exception("Arquivo já carregado");
    try {
        NaTransacaoPropria(bd, [&](TIBSQL& q) {
            gravarLinha(q, Descricao, hash, bytes, UsarDescricaoComoChave);
            return true;
        });
        return true;
    } catch (const db::EIBError& e) {
        // Handlers are tried in order, so the Firebird error has to come before the general one to
        // get its own display.
        MostrarErroFirebird(e);
    } catch (const std::exception& e) {
        ui::MessageDlg(std::string("Erro ao carregar arquivo\r\n\r\n") + e.what(), ui::mtError, ui::mbOK);
    }
    return false;
}

// Removes every row of the description, which matters after CarregarArquivo has added several
// without the key.
bool TDMBinario::DeletarArquivo(const std::string& Descricao) {
    try {
        return NaTransacaoPropria(Conexao(), [&](TIBSQL& q) {
            q.SQL().SetText("delete from BINARIO where DESCRICAO = :DESCRICAO");
            q.ParamByName("DESCRICAO")->SetAsString(Descricao);
            q.ExecQuery();
            return true;
        });
    } catch (...) {
        return false;
    }
}

// Finding the row is tracked apart from its bytes, so that a stored empty file is returned as
// empty and not reported as missing.
std::string TDMBinario::LerArquivo(const std::string& Descricao) {
    bool achou = false;
    std::string bytes = NaTransacaoPropria(Conexao(), [&](TIBSQL& q) {
        q.SQL().SetText("select ARQUIVO from BINARIO where DESCRICAO = :DESCRICAO");
        q.ParamByName("DESCRICAO")->SetAsString(Descricao);
        q.ExecQuery();
        achou = !q.Eof();
        return achou ? q.Fields(0)->AsString() : std::string();
    });
    if (!achou) throw Exception("Arquivo \"" + Descricao + "\" não existe na base de dados");
    return bytes;
}

std::string TDMBinario::ExportarArquivo(const std::string& Descricao, const std::string& Destino) {
    // The read finishes before the write begins, so an unknown description raises without touching
    // Destino.
    WriteFileBytes(Destino, LerArquivo(Descricao));
    return Destino;
}

std::unique_ptr<TMemoryStream> TDMBinario::GetArquivo(const std::string& Descricao) {
    const std::string bytes = LerArquivo(Descricao);
    auto s = std::make_unique<TMemoryStream>();
    s->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing leaves the position at the end; without the rewind a caller would read nothing.
    s->SetPosition(0);
    return s;
}

// Callers share this one object, so SetDatabase on it changes the connection for all of them.
TDMBinario& DMBinario() {
    static TDMBinario modulo;
    return modulo;
}

}  // namespace quarv
