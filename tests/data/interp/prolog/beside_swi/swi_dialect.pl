% Loaded before each program when SWI-Prolog makes the expected answers:
% write/1 of zavo's Prolog writes a blank after its argument.
:- redefine_system_predicate(write(_)).
write(X) :- system:write(X), system:write(' ').
