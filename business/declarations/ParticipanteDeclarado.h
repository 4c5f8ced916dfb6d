#pragma once
// A party a tax file declares (a supplier, a client, a note's recipient, a
// transport taker) and what its record asks of it. Every generator that
// writes a party's document and place goes through one refusal: a party the
// record cannot declare stops the file naming the party, the document where
// it was met and what it lacks; its records are never dropped nor written
// without it, and its CNPJ is never cut to digits.
#include <string>

namespace quarv {

// The party as its register (or its document) holds it.
struct TParticipanteDeclarado {
    std::string Codigo;     // the register's code; empty for a document's own party
    std::string Nome;
    std::string Documento;  // the CPF/CNPJ as stored
    std::string Pais;       // its city's country code; empty without an address with a city
    std::string Municipio;  // its city's IBGE code
    std::string UF;         // its state ("EX" abroad)
    std::string Onde;       // the document that names it ("nota fiscal 3101, modelo 55, série 1"), or empty
};

// What a record asks of a party in Brazil (a country of 1058, or none: a
// party without an address is taken as in Brazil, never as abroad; where
// the record holds the state, one of "EX" is abroad).
struct TRegistroDoParticipante {
    const char* Arquivo;  // "SPED Fiscal"
    const char* Registro; // "0150"
    bool Documento;       // its CPF/CNPJ
    bool Municipio;       // its municipality (and the city's country)
    bool UF;              // its state, in Brazil or abroad
};

inline constexpr TRegistroDoParticipante Registro0150SPEDFiscal{"SPED Fiscal", "0150", true, true, false};
inline constexpr TRegistroDoParticipante Registro0150EFDContribuicoes{"EFD-Contribuições", "0150", true, true, false};
inline constexpr TRegistroDoParticipante Registro50Sintegra{"Sintegra", "50", true, false, true};
inline constexpr TRegistroDoParticipante Registro53Sintegra{"Sintegra", "53", true, false, true};
inline constexpr TRegistroDoParticipante Registro70Sintegra{"Sintegra", "70", true, false, true};
inline constexpr TRegistroDoParticipante Registro74Sintegra{"Sintegra", "74", true, false, true};

// True for a party in Brazil by its country code (1058 or 01058, or none).
bool ParticipanteDoBrasil(const std::string& Pais);

// The party's CPF/CNPJ in digits, as the record holds it. Raises
// EDeclaracao "Participante <código> - <nome> (<onde>): falta(m) <o que>,
// que o registro <R> do <arquivo> exige de um participante [do Brasil].
// Complete o seu cadastro e gere o arquivo novamente." for what the record
// asks and the party lacks, and the alphanumeric-CNPJ refusal of
// DigitosCPFCNPJDoLeiaute naming the record and the party.
std::string DocumentoDoParticipante(const TParticipanteDeclarado& Participante,
                                    const TRegistroDoParticipante& Registro);

}  // namespace quarv
