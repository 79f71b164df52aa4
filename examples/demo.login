Login text of the demo database, lines NAME and value, read by preembarque --login.
The database and its login user DEMO come from
  echo demo | preembarque db create --server sqlite:demo/erp.sqlite --demo --user DEMO
(run in the repository root; the role password is read from the settings).
A demo database made by preembarque demo has a login of its own in demo/login.txt instead.
SERVER NAME=sqlite:demo/erp.sqlite
USER NAME=DEMO
PASSWORD=demo
DEFAULT COMPANY=1
